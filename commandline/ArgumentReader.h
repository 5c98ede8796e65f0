#pragma once
// Both programs read their arguments the same way: in order, each against
// the options the program knows. An option is a flag, takes the next
// argument as its value (which must not be empty), or may take it (unless it
// starts with "--" or is another option: "-h", "/?").
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

struct ArgumentOption {
    enum class Takes { Nothing, Value, ValueIfGiven };

    std::vector<std::string_view> Names;
    Takes Value = Takes::Nothing;
    std::string_view MissingValue; // the error when a value it needs is missing
    std::function<void(const std::string& value)> Take; // value: empty when none was given

    static ArgumentOption Flag(std::vector<std::string_view> names, std::function<void()> take);
    static ArgumentOption WithValue(std::string_view name, std::string_view missingValue,
                                    std::function<void(const std::string&)> take);
    static ArgumentOption WithValueIfGiven(std::string_view name,
                                           std::function<void(const std::string&)> take);
};

// The first error, or nullopt when every argument was taken. An argument
// that names no option goes to positional when the program takes such
// arguments and it does not start with '-'; otherwise it is an
// "unknown argument: ...".
std::optional<std::string>
ReadArguments(const std::vector<std::string>& args, const std::vector<ArgumentOption>& options,
              const std::function<void(const std::string&)>& positional = {});

} // namespace quorvex

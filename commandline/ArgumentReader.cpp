#include "commandline/ArgumentReader.h"

#include <algorithm>

namespace quorvex {

ArgumentOption ArgumentOption::Flag(std::vector<std::string_view> names,
                                    std::function<void()> take) {
    return {std::move(names), Takes::Nothing, {}, [take = std::move(take)](const std::string&) {
                take();
            }};
}

ArgumentOption ArgumentOption::WithValue(std::string_view name, std::string_view missingValue,
                                         std::function<void(const std::string&)> take) {
    return {{name}, Takes::Value, missingValue, std::move(take)};
}

ArgumentOption ArgumentOption::WithValueIfGiven(std::string_view name,
                                                std::function<void(const std::string&)> take) {
    return {{name}, Takes::ValueIfGiven, {}, std::move(take)};
}

std::optional<std::string>
ReadArguments(const std::vector<std::string>& args, const std::vector<ArgumentOption>& options,
              const std::function<void(const std::string&)>& positional) {
    auto optionNamed = [&options](const std::string& arg) {
        return std::find_if(options.begin(), options.end(), [&](const ArgumentOption& o) {
            return std::find(o.Names.begin(), o.Names.end(), arg) != o.Names.end();
        });
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto option = optionNamed(arg);
        if (option == options.end()) {
            if (!positional || arg.starts_with("-"))
                return "unknown argument: " + arg;
            positional(arg);
            continue;
        }
        const bool hasNext = i + 1 < args.size();
        switch (option->Value) {
        case ArgumentOption::Takes::Nothing:
            option->Take({});
            break;
        case ArgumentOption::Takes::Value:
            if (!hasNext || args[i + 1].empty())
                return std::string(option->MissingValue);
            option->Take(args[++i]);
            break;
        case ArgumentOption::Takes::ValueIfGiven:
            option->Take(hasNext && !args[i + 1].starts_with("--") &&
                                 optionNamed(args[i + 1]) == options.end()
                             ? args[++i]
                             : std::string());
            break;
        }
    }
    return std::nullopt;
}

} // namespace quorvex

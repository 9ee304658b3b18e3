#include <cstdio>

#include "内容/内容注册.h"
#include "平台/App.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = 平台::parse_app_options(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    内容::注册内容(*options);
    return 平台::run_app(*options);
}

/*
 * Turns the command line into options, answers help and version at once, then names the game,
 * registers its content and commands, and hands the options to run_app, whose result becomes the
 * exit status. Bad options or a failed benchmark setup print the error and return 2 before the app
 * runs.
 */
#include <cstdio>
#include <filesystem>

#include "内容/内容注册.h"
#include "内容/场景.h"
#include "内容/开发者命令.h"
#include "内容/性能测试.h"
#include "内容/自动游玩.h"
#include "平台/App.h"
#include "平台/Log.h"
#include "脚本/存储/存档提交.h"
#include "平台/Storage.h"
#include "平台/script/AutoPlayer.h"
#include "平台/script/Recorder.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = 平台::parse_app_options(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(平台::app_usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::puts("linye " LINYE_VERSION);
        return 0;
    }
    // What the engine is told about the game it runs.
    平台::Storage::set_app_name("linye", "linye");
    存档提交::命名();
    options->title = "林野求生";
    options->first_scene = 内容::首个场景;
    内容::注册内容(*options);
    内容::注册开发者命令();
    内容::配置自动游玩();
    平台::install_autoplayer();
    平台::install_recorder();
    std::string 临时目录;
    if (options->bench) {
        内容::注册性能测试命令();
        if (!内容::准备性能测试(*options, error, 临时目录)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    const int 状态 = 平台::run_app(*options);
    // The path stays empty unless the benchmark setup fills it, so an ordinary run removes
    // nothing. The error_code overload keeps a failed removal from throwing.
    if (!临时目录.empty()) {
        平台::Log::close_file();
        std::error_code 码;
        std::filesystem::remove_all(临时目录, 码);
    }
    return 状态;
}

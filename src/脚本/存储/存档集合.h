#pragma once
#include <string>
#include <vector>

// The save files that make up one generation of a game, and the check a continued game makes
// before any of them is read: when one is damaged or missing, the whole set goes back to the
// previous generation (平台::FileSet::restore_previous), never one file alone, so the backpack,
// the chests and the buildings always describe the same moment.
class 存档集合 {
  public:
    struct 文件 {
        std::string 名称;
        // Lists the loader cannot do without: a file lacking one is damaged.
        std::vector<std::string> 列表键;
    };
    // Every file of the set, in the save directory.
    static const std::vector<文件>& 文件表();

    // What is wrong with a file's text ("" when nothing): it must parse, be an object and hold its lists.
    static std::string 问题(const std::string& 文本, const 文件& 文件);

    // Before the loaders of a continued game run. Damaged files are set aside as .corrupt and the
    // whole set restored from the previous generation, with one warning naming them; a file
    // without read permission is not damage (a warning, and it is left alone). When there is no
    // complete previous generation, one error line says so and the game goes on with what it has.
    // A save without a generation file (an older version's) is left to the loaders.
    static void 继续前检查();
};

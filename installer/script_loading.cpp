/*
 * Opens a setup script, compiles it block by block, checks its field lengths and keeps it.
 * load_script adds a script to the static list only after all these steps have succeeded; the
 * front element of that list is the default script. The list owns the scripts, and callers get
 * plain pointers that hold until unload_scripts.
 */
#include "installer/script_loading.h"

#include "installer/install_directories.h"
#include "installer/script_lookups.h"
#include "installer/script_paths.h"

#include "platform/files/drives.h"
#include "platform/files/file.h"
#include "platform/files/file_search.h"
#include "platform/text_and_time/charset.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace installer {

namespace {

constexpr std::size_t read_block_size = 1024;

// Held by pointer, so that growing the vector does not move the scripts and addresses handed out
// earlier stay valid.
std::vector<std::unique_ptr<SetupScript>>& loaded_scripts()
{
    static std::vector<std::unique_ptr<SetupScript>> scripts;
    return scripts;
}

// The paths tried when the script's own path does not open, in their order.
std::vector<std::string> fallback_paths(std::string_view dos_path)
{
    std::vector<std::string> paths;
    std::string target = platform::ansi_to_oem(install_directories().target_directory);
    // Takes its directory by value, so `target` is unchanged for the second call. A drive in
    // `dos_path` is lost in the join: "A:X.INF" onto "C:\APP" gives "C:\APP\X.INF".
    auto joined = [&](std::string directory) {
        join_path(directory, dos_path);
        paths.push_back(std::move(directory));
    };
    std::string system = target;
    join_path(system, "system");
    joined(system);
    joined(target);
    if (auto current = platform::current_directory(platform::current_drive()))
        joined(*current);
    for (auto& directory : platform::path_directories())
        joined(std::move(directory));
    return paths;
}

std::optional<platform::File> open_script(std::string_view dos_path)
{
    if (auto file = platform::File::open(dos_path, platform::OpenMode::Read))
        return std::move(file.value());
    for (const auto& path : fallback_paths(dos_path)) {
        if (auto file = platform::File::open(path, platform::OpenMode::Read))
            return std::move(file.value());
    }
    return std::nullopt;
}

std::optional<SetupScript> compile_file(platform::File& file)
{
    ScriptCompiler compiler;
    std::array<std::uint8_t, read_block_size> block;
    for (;;) {
        std::int64_t count = file.read(block);
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return compiler.finish();
        // Fails once the total passes max_script_size, and reading stops there. Blocks may break
        // anywhere, because the compiler keeps its state between calls.
        if (!compiler.add({ reinterpret_cast<const char*>(block.data()), static_cast<std::size_t>(count) }))
            return std::nullopt;
    }
}

}

platform::Result<std::string> locate_script()
{
    return platform::search_file(script_file_name);
}

const SetupScript* load_script(std::string_view dos_path)
{
    auto file = open_script(dos_path);
    if (!file)
        return nullptr;
    auto script = compile_file(*file);
    (void)file->close();
    // Checked before keeping, so a refused script never becomes the default one.
    if (!script || !script_fields_fit(*script))
        return nullptr;
    return keep_script(std::move(*script));
}

const SetupScript* keep_script(SetupScript script)
{
    auto& scripts = loaded_scripts();
    scripts.push_back(std::make_unique<SetupScript>(std::move(script)));
    return scripts.back().get();
}

const SetupScript* default_script()
{
    auto& scripts = loaded_scripts();
    return scripts.empty() ? nullptr : scripts.front().get();
}

void unload_scripts()
{
    loaded_scripts().clear();
}

}

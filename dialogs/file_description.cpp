/*
 * Classifies a file by its executable headers and extracts the description of a Windows 3.x
 * module. kind_of follows a chain of offsets from the "MZ" signature through the relocation field
 * and the new header to the name table. The reads go through one BoundedReader, which keeps two
 * outcomes apart: a read past the end only leads to a lesser classification, while an input error
 * makes describe_file return nothing.
 */
#include "dialogs/file_description.h"

#include "platform/files/file.h"

#include <array>
#include <span>

namespace dialogs {

namespace {

// The offsets 24 and 60 count from the start of the file; 44, 54 and 62 count from the new header.
constexpr std::int64_t relocation_offset = 24;
constexpr std::uint16_t new_format_relocation = 64;
constexpr std::int64_t new_header_offset = 60;
constexpr std::int64_t name_table_field = 44;
constexpr std::int64_t target_system_field = 54;
constexpr std::int64_t expected_windows_field = 62;
constexpr std::uint8_t target_windows = 2;
constexpr std::uint8_t windows_3 = 3;

// Reads exactly `buffer.size()` bytes at `offset`: false when they lie (partly) past the end.
class BoundedReader {
public:
    explicit BoundedReader(platform::File& file) : m_file(file), m_size(file.size()) {}

    bool failed() const { return m_failed; }

    bool read_at(std::int64_t offset, std::span<std::uint8_t> buffer)
    {
        // Checked before seeking. In a file of 100 bytes, two bytes at offset 99 are refused
        // without counting as a failure; only an unknown size does that here.
        if (m_size < 0 || offset < 0 || offset + static_cast<std::int64_t>(buffer.size()) > m_size) {
            m_failed = m_failed || m_size < 0;
            return false;
        }
        if (m_file.seek(offset, platform::SeekOrigin::Begin) != offset
            || m_file.read(buffer) != static_cast<std::int64_t>(buffer.size())) {
            m_failed = true;
            return false;
        }
        return true;
    }

    std::optional<std::uint16_t> word_at(std::int64_t offset)
    {
        std::array<std::uint8_t, 2> bytes{};
        if (!read_at(offset, bytes))
            return std::nullopt;
        // The low byte comes first: 0x40 0x00 gives 64.
        return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    }

    std::optional<std::uint8_t> byte_at(std::int64_t offset)
    {
        std::array<std::uint8_t, 1> byte{};
        if (!read_at(offset, byte))
            return std::nullopt;
        return byte[0];
    }

private:
    platform::File& m_file;
    std::int64_t m_size;
    bool m_failed = false;
};

bool is_windows_3_header(BoundedReader& reader, std::int64_t header)
{
    auto signature = reader.word_at(header);
    auto target = reader.byte_at(header + target_system_field);
    auto expected_major = reader.byte_at(header + expected_windows_field + 1);
    // 'N' is the low byte because words are read low byte first. An optional left empty by a
    // refused read compares unequal, so it needs no test of its own.
    return signature == std::uint16_t{'N' | ('E' << 8)} && target == target_windows && expected_major == windows_3;
}

// The printable module description, or nullopt when the headers do not lead to one.
std::optional<std::string> module_description(BoundedReader& reader)
{
    auto header = reader.word_at(new_header_offset);
    if (!header || !is_windows_3_header(reader, *header))
        return std::nullopt;
    auto table = reader.word_at(*header + name_table_field);
    if (!table)
        return std::nullopt;
    // The table position is used as a file offset, without adding the header's. It starts with a
    // length byte, followed by that many characters.
    auto length = reader.byte_at(*table);
    if (!length)
        return std::nullopt;
    std::string text(*length, '\0');
    std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    if (!reader.read_at(*table + 1, bytes))
        return std::nullopt;
    for (unsigned char c : text) {
        // A single byte outside 32 to 127 drops the whole text, accented letters included. The
        // unsigned type keeps high bytes from comparing as negative.
        if (c < 32 || c > 127)
            return std::nullopt;
    }
    return text;
}

FileDescription kind_of(BoundedReader& reader)
{
    std::array<std::uint8_t, 2> signature{};
    if (!reader.read_at(0, signature) || signature[0] != 'M' || signature[1] != 'Z')
        return {FileKind::NotExecutable, {}};
    // An "MZ" file too short to hold this field also lands here, since an empty optional differs
    // from 64.
    if (reader.word_at(relocation_offset) != new_format_relocation)
        return {FileKind::DosProgram, {}};
    if (auto text = module_description(reader))
        return {FileKind::DescribedProgram, std::move(*text)};
    return {FileKind::UndescribedProgram, {}};
}

}

std::optional<FileDescription> describe_file(const std::string& dos_path)
{
    auto file = platform::File::open(dos_path, platform::OpenMode::Read);
    if (!file)
        return std::nullopt;
    BoundedReader reader(*file);
    FileDescription description = kind_of(reader);
    // Closed before the failure test, so the file is closed on both paths and an error in closing
    // also discards the result.
    bool closed = file->close();
    if (reader.failed() || !closed)
        return std::nullopt;
    return description;
}

}

// The "file:" URI through which SQLite opens a data file, for POSIX and Windows paths.
#include "register/file_uri.h"

namespace velmoro::registry {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsUnreserved(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
           c == '~' || c == '/';
}

void AppendEncoded(std::string& uri, std::string_view text) {
    constexpr char hex[] = "0123456789ABCDEF";
    for (const char c : text) {
        if (IsUnreserved(c)) {
            uri.push_back(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            uri.push_back('%');
            uri.push_back(hex[byte >> 4]);
            uri.push_back(hex[byte & 0x0F]);
        }
    }
}

// A Windows path in the form SQLite's URI path takes: forward slashes, the
// long-path prefix "//?/" dropped ("//?/UNC/server" is "//server").
std::string WindowsForm(std::string_view path) {
    std::string text(path);
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (text.starts_with("//?/UNC/")) {
        text.erase(2, 6);
    } else if (text.starts_with("//?/")) {
        text.erase(0, 4);
    }
    return text;
}

}  // namespace

std::string FileUri(std::string_view path, PathStyle style) {
    std::string uri = "file:";
    if (style == PathStyle::Posix) {
        // An absolute path follows an empty authority: file:///usr/share/...
        if (path.starts_with('/')) {
            uri += "//";
        }
        AppendEncoded(uri, path);
        return uri;
    }
    const std::string text = WindowsForm(path);
    const bool drive = text.size() >= 2 && IsAsciiLetter(text[0]) && text[1] == ':';
    if (drive && text.size() >= 3 && text[2] == '/') {
        // file:///C:/dati/comuni.db; SQLite drops the slash before the drive.
        uri += "///";
        uri += text.substr(0, 2);
        AppendEncoded(uri, std::string_view(text).substr(2));
        return uri;
    }
    if (drive) {
        // Relative to the current folder of that drive: C:comuni.db.
        uri += text.substr(0, 2);
        AppendEncoded(uri, std::string_view(text).substr(2));
        return uri;
    }
    // Rooted ("/dati/...") and UNC ("//server/share/...") paths follow an empty
    // authority, so a UNC path keeps its two leading slashes: file:////server/share/...
    if (text.starts_with('/')) {
        uri += "//";
    }
    AppendEncoded(uri, text);
    return uri;
}

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path PathFromText(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace velmoro::registry

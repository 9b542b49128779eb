#pragma once
// Folders of the workstation and file-name helpers.
#include <filesystem>
#include <string>

namespace files {

// The user's temporary folder: $TMPDIR, else /tmp.
std::filesystem::path tempFolder();
// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path configFolder();
// The user's application-data folder: $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path dataFolder();
// The application-data folder of an application (dataFolder()/name), created when missing.
std::filesystem::path appDataFolder(const std::string& name);

// The text with each of " * / : < > ? \ | replaced by "-".
std::string safeFileName(const std::string& text);
// The text without the characters ! : < > ? Ç ç.
std::string removeInvalidChars(const std::string& text);
// True when name is one plain file name: not empty, not "." or "..", no "/" and no NUL.
bool isPlainFileName(const std::string& name);

} // namespace files

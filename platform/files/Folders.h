#pragma once
// Folders of the workstation and file-name helpers.
#include <filesystem>
#include <string>

namespace files {

// The user's temporary folder: "brenvo-<uid>" in $TMPDIR (else /tmp), the user's own (0700),
// made when missing. One that is not the user's own folder (a link, another user's) is never
// used: a new one of this process's own is made beside it. FileError when none can be made.
std::filesystem::path tempFolder();
// A file written into the user's temporary folder is the user's alone (0600); others are left
// as they are.
void privateIfTemporary(const std::filesystem::path& file);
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

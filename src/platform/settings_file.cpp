// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/settings_file.h"

namespace {

// Turns the settings text into a list of lines and back, so that one value can change while the
// other lines keep their bytes. Reading stores each line's raw text and end beside a trimmed key
// and value. Writing joins the raw text and ends alone, so a change must set both text and value.
// Lookups and changes take the first line with a key; a later duplicate stays in the text unused.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t\r";
constexpr char kCommentMark = '#';
constexpr char kEquals = '=';
constexpr const char* kLineFeed = "\n";
constexpr const char* kSpacedEquals = " = ";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

SettingsLine readLine(std::string_view text, std::string_view end) {
  SettingsLine line{std::string(text), std::string(end), "", ""};
  const std::string_view content = trimmed(text);
  const std::size_t equals = content.find(kEquals);
  // '#' marks a comment only as the first character after blanks: "a = 1 # x" has the value "1 #
  // x".
  if (content.empty() || content.front() == kCommentMark || equals == std::string_view::npos)
    return line;
  line.key = trimmed(content.substr(0, equals));
  // Split at the first '=', so "a = b = c" gives the value "b = c".
  line.value = trimmed(content.substr(equals + 1));
  return line;
}

// The pointer goes into document.lines, and adding a line may invalidate it; changeValues looks up
// afresh for each change.
SettingsLine* firstLineOf(SettingsDocument& document, std::string_view key) {
  for (SettingsLine& line : document.lines)
    if (!line.key.empty() && line.key == key) return &line;
  return nullptr;
}

// The line end a player's file uses, for the lines the game adds.
std::string lineEndOf(const SettingsDocument& document) {
  for (const SettingsLine& line : document.lines)
    if (!line.end.empty()) return line.end;
  return kLineFeed;
}

}  // namespace

SettingsDocument readSettingsDocument(std::string_view text) {
  SettingsDocument document;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    document.byteOrderMark = true;
    text.remove_prefix(kByteOrderMark.size());
  }
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    if (feed == std::string_view::npos) {
      document.lines.push_back(readLine(text, ""));
      break;
    }
    // For "a=1\r\n" feed is 4 and length 3, which leaves the two characters of the end. The test
    // of feed keeps an empty line from reading before the text.
    const bool crlf = feed > 0 && text[feed - 1] == '\r';
    const std::size_t length = crlf ? feed - 1 : feed;
    document.lines.push_back(readLine(text.substr(0, length), text.substr(length, feed + 1 - length)));
    text.remove_prefix(feed + 1);
  }
  return document;
}

std::optional<KeptValue> findValue(const SettingsDocument& document, std::string_view key) {
  for (std::size_t at = 0; at < document.lines.size(); ++at) {
    const SettingsLine& line = document.lines[at];
    if (!line.key.empty() && line.key == key) return KeptValue{line.value, static_cast<int>(at) + 1};
  }
  return std::nullopt;
}

void changeValues(SettingsDocument& document, const KeptChanges& changes) {
  const std::string end = lineEndOf(document);
  for (const auto& [key, value] : changes) {
    SettingsLine* line = firstLineOf(document, key);
    // An equal value leaves the line's own spacing alone: "a=1" does not become "a = 1".
    if (line && line->value == value) continue;
    const std::string text = key + kSpacedEquals + value;
    if (line) {
      line->text = text;
      line->value = value;
      continue;
    }
    // A last line without an end gets one before a line is added below it.
    if (!document.lines.empty() && document.lines.back().end.empty()) document.lines.back().end = end;
    document.lines.push_back({text, end, key, value});
  }
}

std::string settingsDocumentText(const SettingsDocument& document) {
  std::string text = document.byteOrderMark ? std::string(kByteOrderMark) : "";
  for (const SettingsLine& line : document.lines) text += line.text + line.end;
  return text;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// What an install of herdTrek below /usr holds, and how tests read a tree of
// installed files (a DESTDIR or an unpacked package).
#pragma once

#include <map>
#include <string>

struct InstalledFile {
  const char* path;  // absolute, as on the player's machine
  bool executable;
};

// Every file that installing the game lays out, and nothing else.
constexpr InstalledFile kInstalledFiles[] = {
    {"/usr/games/herdtrek", true},
    {"/usr/games/herdtrek-setup", true},  // herdtrek --setup
    {"/usr/lib/games/herdtrek/herdtrek", true},
    {"/usr/share/games/herdtrek/game.dat", false},
    {"/usr/share/games/herdtrek/music.dat", false},
    {"/usr/share/games/herdtrek/sfx.dat", false},
    {"/usr/share/games/herdtrek/intro.dat", false},
    {"/usr/share/games/herdtrek/credit.dat", false},
    {"/usr/share/games/herdtrek/patches.dat", false},
    {"/usr/share/games/herdtrek/herdtrek-icon.bmp", false},  // the window's own icon
    {"/usr/share/games/herdtrek/allegro.cfg", false},
    {"/usr/share/applications/herdtrek.desktop", false},
    {"/usr/share/metainfo/example.tolvagames.herdtrek.metainfo.xml", false},
    {"/usr/share/icons/hicolor/64x64/apps/herdtrek.png", false},
    {"/usr/share/icons/hicolor/128x128/apps/herdtrek.png", false},
    {"/usr/share/man/man6/herdtrek.6.gz", false},
    {"/usr/share/man/man6/herdtrek-setup.6.gz", false},
};

constexpr const char* kLauncher = "/usr/games/herdtrek";
constexpr const char* kSetupLauncher = "/usr/games/herdtrek-setup";
constexpr const char* kDataDir = "/usr/share/games/herdtrek/";
constexpr const char* kDesktopEntry = "/usr/share/applications/herdtrek.desktop";

// Kind and permissions of an installed file: '-' or 'd' or 'l', and whether
// its owner may run it.
struct FileKind {
  char type;
  bool executable;
};

// Every file and link below root, by its path relative to root with a
// leading '/'; folders are left out.
std::map<std::string, FileKind> filesBelow(const std::string& root);

// The version at the head of debian/changelog, e.g. "2.01".
std::string changelogVersion();

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The pad's buttons by name and the commands kept on them: the names the
// settings file uses, what a settings file gives (a moved command, a line
// that names no button, one button asked for twice, a command on none), the
// lines that keep a choice, and which command a button gives, as setup's
// live view asks.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/pad_bindings.h"
#include "support/in_process/harness.h"

namespace {

// SDL's own numbers of its game controllers' buttons (SDL_GameControllerButton).
enum SdlButton {
  kSouth = 0, kEast = 1, kWest = 2, kNorth = 3, kBack = 4, kGuide = 5, kStart = 6,
  kLeftShoulder = 9, kDPadUp = 11, kDPadRight = 14, kTouchpad = 20, kSdlButtons = 21,
};

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

struct Named {
  int button;
  const char* name;
};

// The buttons by their place on the pad, whatever their labels.
constexpr Named kSomeNames[] = {
    {kSouth, "south"},       {kEast, "east"},          {kWest, "west"},
    {kNorth, "north"},       {kBack, "back"},          {kGuide, "guide"},
    {kStart, "start"},       {kLeftShoulder, "leftshoulder"}, {kDPadUp, "dpup"},
    {kDPadRight, "dpright"}, {kTouchpad, "touchpad"},  {kSdlButtons, "lefttrigger"},
    {kSdlButtons + 1, "righttrigger"},
};

TEST(PadButtonNames, NameTheButtonsByTheirPlaceAndTheTriggersAfterSDLsOwn) {
  for (const Named& n : kSomeNames) {
    ASSERT_NE(padButtonName(n.button), nullptr) << n.name;
    EXPECT_STREQ(padButtonName(n.button), n.name);
    EXPECT_EQ(padButtonNamed(n.name), n.button) << n.name;
  }
}

TEST(PadButtonNames, EveryButtonHasOneNameOfItsOwn) {
  for (int button = 0; button < kPadButtonCount; button++) {
    const char* name = padButtonName(button);
    ASSERT_NE(name, nullptr) << "button " << button;
    EXPECT_EQ(padButtonNamed(name), button) << name;
  }
}

TEST(PadButtonNames, AHandWrittenNameMayBeInAnyCase) {
  EXPECT_EQ(padButtonNamed("East"), kEast);
  EXPECT_EQ(padButtonNamed("RIGHTTRIGGER"), kSdlButtons + 1);
}

TEST(PadButtonNames, WhatIsNoButtonHasNoName) {
  for (const char* name : {"", "a", "b", "cross", "south ", "eastward", "none", "lefttrigger2"})
    EXPECT_EQ(padButtonNamed(name), kNoPadButton) << '"' << name << '"';
  for (int button : {kNoPadButton, kPadButtonCount, 1000}) EXPECT_EQ(padButtonName(button), nullptr) << button;
}

// ---------------------------------------------------------------------------
// What a settings file keeps
// ---------------------------------------------------------------------------

// The buttons of jump, help, mission, Start's command and Back's, in that order.
struct KeptCase {
  const char* name;
  const char* lines;  // the settings file
  PadBindings expected;
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

constexpr PadBindings kDefaults = {kSouth, kWest, kNorth, kStart, kBack};

class BindingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string config = makeTempDir();
    mkdir((config + "/herdtrek").c_str(), 0755);
    settings_ = config + "/herdtrek/settings";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  }

  void write(const std::string& text) const { std::ofstream(settings_) << text; }

  std::string settings_;
};

class KeptBindings : public BindingsFile, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptBindings, AreWhatTheFileSaysWhereItSaysSomethingSound) {
  write(GetParam().lines);
  EXPECT_EQ(keptPadBindings(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeptBindings,
    ::testing::Values(
        KeptCase{"NoLinesGiveTheDefaults", "display = window\n", kDefaults},
        KeptCase{"JumpMovedToEast", "pad-jump = east\n", {kEast, kWest, kNorth, kStart, kBack}},
        KeptCase{"EveryCommandMoved",
                 "pad-jump = lefttrigger\npad-help = righttrigger\npad-mission = leftshoulder\n"
                 "pad-start = guide\npad-back = touchpad\n",
                 {kSdlButtons, kSdlButtons + 1, kLeftShoulder, kGuide, kTouchpad}},
        KeptCase{"ANameOfNoButtonKeepsTheDefault", "pad-jump = cross\n", kDefaults},
        KeptCase{"ASecondLineForOneButtonKeepsItsDefault", "pad-jump = east\npad-help = east\n",
                 {kEast, kWest, kNorth, kStart, kBack}},
        // The player's own choice wins over a default: help, whose button jump
        // took, is on none.
        KeptCase{"ADefaultTakenByAnotherCommandsLineLeavesNone", "pad-jump = west\n",
                 {kWest, kNoPadButton, kNorth, kStart, kBack}},
        KeptCase{"TwoCommandsSwapped", "pad-jump = west\npad-help = south\n",
                 {kWest, kSouth, kNorth, kStart, kBack}},
        KeptCase{"ACommandTakenOffEveryButton", "pad-mission = none\n",
                 {kSouth, kWest, kNoPadButton, kStart, kBack}}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused line is said, with the button its command is on instead.
struct Refusal {
  const char* name;
  const char* lines;
  const char* said;
};

void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

class RefusedBinding : public BindingsFile, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedBinding, IsSaidWithTheButtonUsedInstead) {
  write(GetParam().lines);
  ::testing::internal::CaptureStderr();
  keptPadBindings();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(GetParam().said), std::string::npos) << said;
  EXPECT_EQ(lineCount(said), 1) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedBinding,
    ::testing::Values(Refusal{"NoSuchButton", "pad-jump = cross\n", "pad-jump = cross names no button of a pad; using south"},
                      Refusal{"ButtonTakenAndDefaultTaken", "pad-jump = west\npad-help = west\n",
                              "line 2: pad-help = west is the button of \"jump\" already; using none"}),
    [](const auto& info) { return std::string(info.param.name); });

// The lines written for a choice give that choice back when read.
TEST_F(BindingsFile, TheLinesThatKeepAChoiceGiveItBack) {
  const PadBindings chosen = {kEast, kNoPadButton, kSdlButtons, kStart, kSouth};
  std::string text = "# my pad\n";
  for (const auto& [key, value] : padBindingLines(chosen)) text += key + " = " + value + "\n";
  write(text);
  EXPECT_EQ(keptPadBindings(), chosen) << text;
  EXPECT_NE(text.find("pad-jump = east\n"), std::string::npos) << text;
  EXPECT_NE(text.find("pad-help = none\n"), std::string::npos) << text;
}

// ---------------------------------------------------------------------------
// Which command a button gives
// ---------------------------------------------------------------------------

TEST(PadCommandOnButton, GivesTheCommandBoundToItAndNoneForTheRest) {
  PadBindings bindings = defaultPadBindings();
  ASSERT_EQ(bindings, kDefaults);
  bindings[0] = kEast;
  const PadBinding* onEast = padCommandOnButton(bindings, kEast);
  ASSERT_NE(onEast, nullptr);
  EXPECT_EQ(onEast->command, PadCommand::Jump);
  EXPECT_STREQ(onEast->label, "jump");
  EXPECT_EQ(padCommandOnButton(bindings, kSouth), nullptr) << "South still jumps";
  const PadBinding* onStart = padCommandOnButton(bindings, kStart);
  ASSERT_NE(onStart, nullptr);
  EXPECT_EQ(onStart->command, PadCommand::Start);
  EXPECT_EQ(padCommandOnButton(bindings, kSdlButtons), nullptr);
  bindings[1] = kNoPadButton;
  EXPECT_EQ(padCommandOnButton(bindings, kNoPadButton), nullptr) << "a command on no button is on a button";
}

}  // namespace

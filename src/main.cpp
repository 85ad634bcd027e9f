// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// herdTrek: read the command line, bring the library up, play the opening,
// the title screen with its games and the credits, shut down and say goodbye.
#include <string>
#include <vector>

#include "globals.h"
#include "platform/options.h"
#include "platform/play_state.h"
#include "platform/run_end.h"
#include "platform/settings.h"
#include "platform/standard_streams.h"
#include "platform/startup.h"
#include "platform/stop_signals.h"
#include "setup/setup.h"

namespace {

// The kept choice, with what the command line says winning over it.
RememberedDisplay chooseDisplay(const CommandLine& line) {
  const RememberedDisplay kept = rememberedDisplayChoice();
  const bool scaleGiven = line.scale.how != Scaling::Auto;
  return {line.displayGiven ? line.fullscreen : kept.fullscreen, scaleGiven ? line.scale : kept.scale};
}

// The sound as the command line and the kept volumes want it. Setup opens
// the sound even when the player turned it off, to play its samples once it
// is turned on again.
SoundWish chooseSound(const CommandLine& line) {
  const SoundLevels kept = keptSoundLevels();
  return {!line.noSound && (line.setup || keptSoundOn()), !line.noMusic, kept.effects, kept.music};
}

}  // namespace

int main(int argc, char** argv) {
  guardStandardStreams();
  // A stop asked for from here on is the game's to answer, at its next wait.
  installStopSignals();
  // A finished game is over once its last word is answered: the credits are no play.
  answerInGameWith([] { return level > 0 && gamecomplete != 1; });
  farewellWith(kFarewell);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const CommandLine line = readCommandLine(args);
  if (line.ends) endRun(line.status);

  const RememberedDisplay chosen = chooseDisplay(line);
  StartupPlan plan;
  plan.display = {chosen.fullscreen, chosen.scale, true, line.scale.how != Scaling::Auto};
  plan.scaleAsked = line.scale.how == Scaling::Integer ? line.scale.factor : 0;
  plan.sound = chooseSound(line);
  plan.playerRun = true;
  plan.loadFiles = loadGameResources;
  if (const auto failure = startPlatform(plan)) endRunRefused(*failure);
  // A choice made on the command line is kept for the next run too.
  if (line.displayGiven || line.scale.how != Scaling::Auto) rememberDisplayChoice(chosen);
  if (line.setup) runSetup(withoutSetup(args));
  set_volume(startvols, startvolm);

  // A sequence whose files failed has said so.
  if (intro() == 1) endRun(1);
  clear_keybuf();
  clear(screen);
  game();
  if (credits() == 1) endRun(1);
  endRunWithFarewell();
}
END_OF_MAIN()

// SPDX-License-Identifier: GPL-3.0-or-later
// herdTrek: read the command line, bring the library up, play the opening,
// the title screen with its games and the credits, shut down and say goodbye.
#include <string>
#include <vector>

#include "globals.h"
#include "platform/options.h"
#include "platform/play_state.h"
#include "platform/settings.h"
#include "platform/startup.h"

namespace {

// The kept choice, with what the command line says winning over it.
RememberedDisplay chooseDisplay(const CommandLine& line) {
  const RememberedDisplay kept = rememberedDisplayChoice();
  return {line.displayGiven ? line.fullscreen : kept.fullscreen, line.scale ? line.scale : kept.scale};
}

}  // namespace

int main(int argc, char** argv) {
  answerInGameWith([] { return level > 0; });
  const CommandLine line = readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.ends) return line.status;

  const RememberedDisplay chosen = chooseDisplay(line);
  StartupPlan plan;
  plan.display = {chosen.fullscreen, chosen.scale ? ScaleChoice{Scaling::Integer, chosen.scale} : ScaleChoice{}, true};
  plan.scaleAsked = line.scale;
  plan.playerRun = true;
  if (const auto failure = startPlatform(plan)) return reportStartupFailure(*failure);
  // A choice made on the command line is kept for the next run too.
  if (line.displayGiven || line.scale) rememberDisplayChoice(chosen);
  set_volume(startvols, startvolm);

  if (intro() == 1) return 1;
  clear_keybuf();
  clear(screen);
  game();
  if (credits() == 1) return 1;
  return endWithFarewell();
}
END_OF_MAIN()

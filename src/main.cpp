// SPDX-License-Identifier: GPL-3.0-or-later
// herdTrek: read the command line, bring the library up, play the opening,
// the title screen with its games and the credits, shut down and say goodbye.
#include <string>
#include <vector>

#include "globals.h"
#include "platform/options.h"
#include "platform/play_state.h"
#include "platform/settings.h"
#include "platform/standard_streams.h"
#include "platform/startup.h"

namespace {

// The kept choice, with what the command line says winning over it.
RememberedDisplay chooseDisplay(const CommandLine& line) {
  const RememberedDisplay kept = rememberedDisplayChoice();
  const bool scaleGiven = line.scale.how != Scaling::Auto;
  return {line.displayGiven ? line.fullscreen : kept.fullscreen, scaleGiven ? line.scale : kept.scale};
}

// The window's whole-number scale; 0, the largest that fits, until the
// window fills by other means.
int windowScale(const ScaleChoice& scale) { return scale.how == Scaling::Integer ? scale.factor : 0; }

}  // namespace

int main(int argc, char** argv) {
  guardStandardStreams();
  answerInGameWith([] { return level > 0; });
  const CommandLine line = readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.ends) return line.status;

  const RememberedDisplay chosen = chooseDisplay(line);
  StartupPlan plan;
  plan.display = {chosen.fullscreen, windowScale(chosen.scale), true};
  plan.scaleAsked = windowScale(line.scale);
  plan.playerRun = true;
  if (const auto failure = startPlatform(plan)) return reportStartupFailure(*failure);
  // A choice made on the command line is kept for the next run too.
  if (line.displayGiven || line.scale.how != Scaling::Auto) rememberDisplayChoice(chosen);
  set_volume(startvols, startvolm);

  if (intro() == 1) return 1;
  clear_keybuf();
  clear(screen);
  game();
  if (credits() == 1) return 1;
  return endWithFarewell();
}
END_OF_MAIN()

// Whether the dialogue goes on after a step, or the program ends from deep inside it: at the
// end of input (status 0) and after a refused load (status 1). Every step that can meet
// either gives it back, up through the operations and the menus to main, the one place the
// program ends.
#pragma once

enum class [[nodiscard]] Flow { go_on, input_ended, load_refused };

// The exit status of a dialogue that stopped with flow.
constexpr int exit_status(Flow flow)
{
    return flow == Flow::load_refused ? 1 : 0;
}

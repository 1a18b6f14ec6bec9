// A mouse move over a form of many controls, from SDL's event to the handler of the control
// under the pointer: an SDL_MOUSEMOTION built in memory and given to TForm::HandleEvent, as a
// program hosting the form does, reaching the OnMouseMove of a panel five deep. Beside it, in
// the same run, the same number of calls of a std::function of the handler's signature, and
// of SDL's own queue taking the same event in and giving it back. The case of ten times the
// controls beside the pointer shows whether a move costs more for controls it does not touch.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "Forms.h"
#include "Murvane.h"

namespace {

constexpr int kDepth = 5;

// Panels nested kDepth deep, each the left half of the one holding it, and beside each, in the
// right half of its parent and above it in z-order, `siblings` small panels that are never
// under the pointer: a form of kDepth × (1 + siblings) controls.
struct TNestedForm {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TMurvane* Leaf = nullptr;

  explicit TNestedForm(int siblings) {
    Form->SetClientWidth(1024);
    Form->SetClientHeight(768);
    TWinControl* parent = Form.get();
    int width = 512, height = 384;
    for (int level = 0; level < kDepth; ++level, width /= 2, height /= 2) {
      auto* chain = new TMurvane(Form.get());
      chain->SetParent(parent);
      chain->SetBounds(0, 0, width, height);
      for (int i = 0; i < siblings; ++i) {
        auto* beside = new TMurvane(Form.get());
        beside->SetParent(parent);
        beside->SetBounds(width + 1, 1, 8, 8);
      }
      parent = Leaf = chain;
    }
  }
};

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = 1;
  e.motion.yrel = 1;
  return e;
}

// Two places inside the leaf in turn, so that every event is a move.
const SDL_Event kMoves[2] = {Motion(10, 10), Motion(11, 11)};

void MoveRoute(benchmark::State& state, int siblings) {
  TNestedForm nested(siblings);
  std::int64_t moves = 0;
  nested.Leaf->OnMouseMove = [&moves](TObject*, TShiftState, int, int) { ++moves; };
  // The first move enters the leaf and its parents; the ones measured only move.
  nested.Form->HandleEvent(kMoves[1]);
  moves = 0;
  int turn = 0;
  for (auto _ : state) {
    nested.Form->HandleEvent(kMoves[turn]);
    turn ^= 1;
  }
  if (moves != state.iterations()) state.SkipWithError("the moves did not all reach the leaf's OnMouseMove");
  state.counters["controls"] = kDepth * (1 + siblings);
}

void MoveFunction(benchmark::State& state, int) {
  std::int64_t moves = 0;
  std::function<void(TObject*, TShiftState, int, int)> handler = [&moves](TObject*, TShiftState, int, int) { ++moves; };
  benchmark::DoNotOptimize(handler);
  int turn = 0;
  for (auto _ : state) {
    handler(nullptr, 0, kMoves[turn].motion.x, kMoves[turn].motion.y);
    turn ^= 1;
  }
  benchmark::DoNotOptimize(moves);
}

void MoveSdlQueue(benchmark::State& state, int) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  int turn = 0;
  SDL_Event out;
  for (auto _ : state) {
    SDL_Event in = kMoves[turn];
    SDL_PushEvent(&in);
    SDL_PollEvent(&out);
    benchmark::DoNotOptimize(out);
    turn ^= 1;
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void Register(const char* name, int siblings) {
  using Run = void (*)(benchmark::State&, int);
  const std::pair<const char*, Run> implementations[] = {
      {"/route", MoveRoute}, {"/function", MoveFunction}, {"/sdl_queue", MoveSdlQueue}};
  for (const auto& [implementation, run] : implementations)
    benchmark::RegisterBenchmark((std::string(name) + implementation).c_str(), run, siblings);
}

const bool kRegistered = [] {
  Register("mouse_move_1k", 199);    // 1,000 controls
  Register("mouse_move_10k", 1990);  // 9,955: ten times the siblings
  return true;
}();

}  // namespace

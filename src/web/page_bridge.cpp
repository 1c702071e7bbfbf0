// The calls between the host and the page, as EM_JS functions: each body only forwards to the
// page's own object qbPage (src/web/page/), where the page's code lives.
#include "web/page_bridge.h"

#include <emscripten.h>
#include <emscripten/em_js.h>

// clang-format off
EM_JS(int, qb_take_command, (double* out), {
  var command = qbPage.takeCommand();
  if (!command) return 0;
  for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = command[i + 1];
  return command[0];
});
EM_ASYNC_JS(void, qb_wait_for_animation_frame, (), {
  await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});
EM_JS(void, qb_present, (const std::uint8_t* rgba, int width, int height, double number), {
  qbPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, number);
});
EM_JS(void, qb_report_state, (double frame, int paused, int speed_index, int ended,
                              const char* speed, const char* time, const char* chapter), {
  qbPage.state({frame: frame, paused: paused !== 0, speedIndex: speed_index, ended: ended !== 0,
                speedText: UTF8ToString(speed), time: UTF8ToString(time),
                chapter: UTF8ToString(chapter)});
});
EM_JS(void, qb_report_error, (int status), {
  qbPage.error(status);
});
EM_JS(void, qb_report_run_started, (int built_in), {
  qbPage.runStarted(built_in !== 0);
});
EM_JS(void, qb_resolve_hashes, (int request, const char* text, int size), {
  qbPage.hashesDone(request, UTF8ToString(text, size));
});
EM_JS(void, qb_reject_hashes, (int request, int status), {
  qbPage.hashesFailed(request, status);
});
// clang-format on

namespace web {

Command TakeCommand() {
  double out[4] = {};
  Command command;
  command.kind = static_cast<CommandKind>(qb_take_command(out));
  command.time_ms = out[0];
  command.a = out[1];
  command.b = out[2];
  command.c = out[3];
  return command;
}

double NowMs() {
  return emscripten_get_now();
}

void WaitForAnimationFrame() {
  qb_wait_for_animation_frame();
}

void Present(const std::uint8_t* rgba, int width, int height, std::uint64_t number) {
  qb_present(rgba, width, height, static_cast<double>(number));
}

void ReportState(const State& state) {
  const std::string speed(state.speed), time(state.time), chapter(state.chapter);
  qb_report_state(static_cast<double>(state.frame), state.paused, state.speed_index, state.ended,
                  speed.c_str(), time.c_str(), chapter.c_str());
}

void ReportError(int status) {
  qb_report_error(status);
}

void ReportRunStarted(bool built_in) {
  qb_report_run_started(built_in);
}

void ResolveHashes(int request, std::string_view lines) {
  qb_resolve_hashes(request, lines.data(), static_cast<int>(lines.size()));
}

void RejectHashes(int request, int status) {
  qb_reject_hashes(request, status);
}

}  // namespace web

// The calls between the host and the page, as EM_JS functions: each body only forwards to the
// page's own object qbPage (src/web/page/), where the page's code lives.
#include "web/page_bridge.h"

#include <emscripten.h>
#include <emscripten/em_js.h>

// clang-format off
EM_JS(int, qb_take_command, (double* out, char* text, int text_size), {
  var command = qbPage.takeCommand();
  if (!command) return 0;
  for (var i = 0; i < 3; ++i) HEAPF64[(out >> 3) + i] = command[i + 1];
  stringToUTF8(command[4], text, text_size);
  return command[0];
});
EM_JS(void, qb_take_layout, (int* out), {
  var layout = qbPage.layout();
  for (var i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = layout[i];
});
EM_JS(void, qb_present_overlay, (const std::uint8_t* rgba, int width, int height, int x, int y,
                                 int w, int h), {
  qbPage.presentOverlay(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width,
                        height, x, y, w, h);
});
EM_JS(void, qb_clear_overlay, (), {
  qbPage.clearOverlay();
});
EM_JS(void, qb_set_keys, (const char* names, const char* repeating, const char* full_screen), {
  qbPage.setKeys(UTF8ToString(names), UTF8ToString(repeating), UTF8ToString(full_screen));
});
EM_JS(void, qb_set_transport, (const char* speeds, const char* commands), {
  qbPage.setTransport(UTF8ToString(speeds), UTF8ToString(commands));
});
EM_JS(void, qb_set_looks, (const char* choices), {
  qbPage.setLooks(UTF8ToString(choices));
});
EM_JS(void, qb_set_data_names, (const char* names), {
  qbPage.setDataNames(UTF8ToString(names));
});
EM_JS(void, qb_place_picture, (int x, int y, int w, int h, const char* shaded_rows), {
  qbPage.placePicture(x, y, w, h, UTF8ToString(shaded_rows));
});
EM_JS(void, qb_set_run_frames, (double frames), {
  qbPage.setRunFrames(frames);
});
EM_ASYNC_JS(void, qb_wait_for_turn, (), {
  await qbPage.nextTurn();
});
EM_JS(void, qb_present, (const std::uint8_t* rgba, int width, int height, double number), {
  qbPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, number);
});
EM_JS(void, qb_report_state, (double frame, int paused, int speed_index, int ended, int seeking,
                              const char* speed, const char* time, const char* chapter,
                              const double* spans), {
  qbPage.reportState({frame: frame, paused: paused !== 0, speedIndex: speed_index,
                      ended: ended !== 0, seeking: seeking !== 0, speedText: UTF8ToString(speed),
                      time: UTF8ToString(time), chapter: UTF8ToString(chapter),
                      loop_first: HEAPF64[spans >> 3], loop_last: HEAPF64[(spans >> 3) + 1],
                      chapter_first: HEAPF64[(spans >> 3) + 2],
                      chapter_last: HEAPF64[(spans >> 3) + 3]});
});
EM_JS(void, qb_report_error, (int status, const char* failure, int size), {
  qbPage.error(status, UTF8ToString(failure, size));
});
EM_JS(void, qb_report_xray, (const char* text, int size), {
  qbPage.reportXray(UTF8ToString(text, size));
});
EM_JS(void, qb_offer_download, (const char* name, int name_size, const char* text, int size), {
  qbPage.offerDownload(UTF8ToString(name, name_size), UTF8ToString(text, size));
});
EM_JS(void, qb_report_run_started, (int built_in), {
  qbPage.runStarted(built_in !== 0);
});
EM_JS(void, qb_resolve_hashes, (int request, const char* text, int size), {
  qbPage.hashesDone(request, UTF8ToString(text, size));
});
EM_JS(void, qb_reject_hashes, (int request, int status, const char* failure, int size), {
  qbPage.hashesFailed(request, status, UTF8ToString(failure, size));
});
EM_JS(int, qb_clip_frame, (int request, const std::uint8_t* rgba, int width, int height,
                           double number), {
  return qbPage.clipFrame(request, HEAPU8.subarray(rgba, rgba + width * height * 4), width,
                          height, number) ? 1 : 0;
});
EM_ASYNC_JS(void, qb_wait_for_clip, (), {
  await qbPage.clipReady();
});
EM_JS(void, qb_clip_ended, (int request, int status, const char* failure, int size), {
  qbPage.clipEnded(request, status, UTF8ToString(failure, size));
});
EM_JS(void, qb_still, (int request, const std::uint8_t* rgba, int width, int height,
                       double number), {
  qbPage.stillDone(request, HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                   number);
});
EM_JS(void, qb_report_findings, (const char* lines, int size, int status), {
  qbPage.findings(UTF8ToString(lines, size), status);
});
// clang-format on

namespace web {

Command TakeCommand() {
  double values[3] = {};
  char text[64] = {};
  Command command;
  command.kind = static_cast<CommandKind>(qb_take_command(values, text, sizeof text));
  const double first = values[0], second = values[1], third = values[2];
  switch (command.kind) {
    case CommandKind::kKey:
    case CommandKind::kButton:
    case CommandKind::kLook:
      command.name = text;
      break;
    case CommandKind::kSeek:
      command.frame = first;
      break;
    case CommandKind::kSpeed:
      command.speed = first;
      break;
    case CommandKind::kHidden:
      command.hidden = first != 0;
      break;
    case CommandKind::kSquare:
      command.square_pixels = first != 0;
      break;
    case CommandKind::kStill:
      command.request = static_cast<int>(first);
      break;
    case CommandKind::kHashes:
    case CommandKind::kClip:
      command.first = first;
      command.last = second;
      command.request = static_cast<int>(third);
      break;
    case CommandKind::kPointer:
      command.inside = third != 0;
      command.x = first;
      command.y = second;
      break;
    case CommandKind::kClick:
      command.x = first;
      command.y = second;
      break;
    default:
      break;
  }
  return command;
}

double NowMs() {
  return emscripten_get_now();
}

void WaitForTurn() {
  qb_wait_for_turn();
}

void Present(const std::uint8_t* rgba, int width, int height, std::uint64_t number) {
  qb_present(rgba, width, height, static_cast<double>(number));
}

CanvasLayout TakeLayout() {
  int out[6] = {};
  qb_take_layout(out);
  return {out[0], out[1], out[2], out[3], out[4], out[5]};
}

void PresentOverlay(const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h) {
  qb_present_overlay(rgba, width, height, x, y, w, h);
}

void ClearOverlay() {
  qb_clear_overlay();
}

void PlacePicture(int x, int y, int w, int h, std::string_view shaded_rows) {
  const std::string rows(shaded_rows);
  qb_place_picture(x, y, w, h, rows.c_str());
}

void SetKeys(std::string_view names, std::string_view repeating_names,
             std::string_view full_screen_names) {
  const std::string keys(names), repeating(repeating_names), full_screen(full_screen_names);
  qb_set_keys(keys.c_str(), repeating.c_str(), full_screen.c_str());
}

void SetTransport(std::string_view speeds, std::string_view commands) {
  const std::string speed_list(speeds), command_list(commands);
  qb_set_transport(speed_list.c_str(), command_list.c_str());
}

void SetLooks(std::string_view choices) {
  qb_set_looks(std::string(choices).c_str());
}

void SetDataNames(std::string_view names) {
  qb_set_data_names(std::string(names).c_str());
}

void SetRunFrames(std::uint64_t frames) {
  qb_set_run_frames(static_cast<double>(frames));
}

void ReportState(const State& state) {
  const std::string speed(state.speed), time(state.time), chapter(state.chapter);
  const double spans[4] = {
      static_cast<double>(state.loop_first), static_cast<double>(state.loop_last),
      static_cast<double>(state.chapter_first), static_cast<double>(state.chapter_last)};
  qb_report_state(static_cast<double>(state.frame), state.paused, state.speed_index, state.ended,
                  state.seeking, speed.c_str(), time.c_str(), chapter.c_str(), spans);
}

void ReportError(int status, std::string_view text) {
  qb_report_error(status, text.data(), static_cast<int>(text.size()));
}

void ReportXray(std::string_view text) {
  qb_report_xray(text.data(), static_cast<int>(text.size()));
}

void OfferDownload(std::string_view name, std::string_view text) {
  qb_offer_download(name.data(), static_cast<int>(name.size()), text.data(),
                    static_cast<int>(text.size()));
}

void ReportRunStarted(bool built_in) {
  qb_report_run_started(built_in);
}

void ResolveHashes(int request, std::string_view lines) {
  qb_resolve_hashes(request, lines.data(), static_cast<int>(lines.size()));
}

void RejectHashes(int request, int status, std::string_view failure) {
  qb_reject_hashes(request, status, failure.data(), static_cast<int>(failure.size()));
}

bool ClipFrame(int request, const std::uint8_t* rgba, int width, int height, std::uint64_t number) {
  return qb_clip_frame(request, rgba, width, height, static_cast<double>(number)) != 0;
}

void WaitForClip() {
  qb_wait_for_clip();
}

void ClipEnded(int request, int status, std::string_view failure) {
  qb_clip_ended(request, status, failure.data(), static_cast<int>(failure.size()));
}

void Still(int request, const std::uint8_t* rgba, int width, int height, std::uint64_t number) {
  qb_still(request, rgba, width, height, static_cast<double>(number));
}

void ReportFindings(std::string_view lines, int status) {
  qb_report_findings(lines.data(), static_cast<int>(lines.size()), status);
}

}  // namespace web

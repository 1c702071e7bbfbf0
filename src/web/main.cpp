// The demo in a web page: the built-in art into the in-memory file system, then the host plays
// as the page asks, for as long as the page is open.
#include "web/built_in_data.h"
#include "web/web_host.h"

int main() {
  web::WriteBuiltInData();
  // Where it starts, paused or not and how fast, the page's address says, in its first commands.
  static web::WebHost host{player::StartPoint{}};
  host.Run();
}

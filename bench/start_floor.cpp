// The floor of the program's start-up: a program that does nothing, linked against the shared
// libraries the headless program loads, so that it pays the same loading and linking.
int main() {
  return 0;
}

// A stand-in for a new release of the client: it leaves a mark beside itself when it starts,
// so that a test sees which program the swap started.
#include <fstream>
#include <string>

int main(int /*argc*/, char** argv) {
  std::ofstream(std::string(argv[0]) + ".started");
  return 0;
}

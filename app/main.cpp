// Program entry: everything happens in RunApplication (app/Application.h).
#include <string>
#include <vector>

#include "app/Application.h"

int main(int argc, char** argv) {
  return RunApplication(std::vector<std::string>(argv + 1, argv + argc));
}

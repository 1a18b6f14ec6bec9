// The units of platform/ and src/ lean on each other one way only: a file's unit is its base
// name (Bmp.h and Bmp.cpp are unit Bmp, FormStream_p.h is unit FormStream), and every
// #include "..." of another unit's file is an edge. A cycle of edges fails the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string UnitOf(const fs::path& file) {
  std::string stem = file.stem().string();
  if (stem.ends_with("_p")) stem.resize(stem.size() - 2);
  return stem;
}

// unit -> the units it includes
std::map<std::string, std::set<std::string>> ReadUnitGraph() {
  std::vector<fs::path> files;
  for (const char* folder : {"platform", "src"})
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(MRV_SOURCE_DIR) / folder))
      if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
        files.push_back(entry.path());
  std::set<std::string> units;
  for (const fs::path& f : files) units.insert(UnitOf(f));

  std::map<std::string, std::set<std::string>> graph;
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const fs::path& f : files) {
    const std::string from = UnitOf(f);
    graph[from];
    std::ifstream in(f);
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string to = UnitOf(fs::path(m[1].str()));
      if (to != from && units.count(to)) graph[from].insert(to);
    }
  }
  return graph;
}

// Every cycle found by a depth-first walk, each written "A -> B -> ... -> A".
std::vector<std::string> Cycles(const std::map<std::string, std::set<std::string>>& graph) {
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path, cycles;
  auto visit = [&](auto& self, const std::string& unit) -> void {
    state[unit] = 1;
    path.push_back(unit);
    for (const std::string& next : graph.at(unit)) {
      if (state[next] == 1) {
        std::string cycle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) cycle += *it + " -> ";
        cycles.push_back(cycle + next);
      } else if (state[next] == 0) {
        self(self, next);
      }
    }
    path.pop_back();
    state[unit] = 2;
  };
  for (const auto& [unit, _] : graph)
    if (state[unit] == 0) visit(visit, unit);
  return cycles;
}

}  // namespace

TEST(UnitGraph, HasNoCycle) {
  auto graph = ReadUnitGraph();
  ASSERT_TRUE(graph.count("Controls") && graph["Controls"].count("Classes")) << "the includes were not read";
  ASSERT_TRUE(graph.count("Murvane") && graph["Murvane"].count("ExtCtrls")) << "src/ was not read";
  std::string cycles;
  for (const std::string& c : Cycles(graph)) cycles += "\n  " + c;
  EXPECT_TRUE(cycles.empty()) << "units that lean on each other:" << cycles;
}

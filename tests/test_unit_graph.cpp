// The units of platform/ and src/ lean on each other one way only: a file's unit is its base
// name (Bmp.h and Bmp.cpp are unit Bmp, FormStream_p.h is unit FormStream), and every
// #include "..." of another unit's file is an edge. A cycle of edges fails the test, and so
// does an edge from a layer's folder to a folder above it.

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

// The layers from the bottom up: platform/'s folders, then the panel and the demo.
const std::vector<std::string> kLayers = {"platform/base",
                                          "platform/components",
                                          "platform/graphics",
                                          "platform/descriptions",
                                          "platform/display",
                                          "platform/controls",
                                          "src",
                                          "src/demo"};

std::vector<fs::path> SourceFiles() {
  std::vector<fs::path> files;
  for (const char* folder : {"platform", "src"})
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(MRV_SOURCE_DIR) / folder))
      if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
        files.push_back(entry.path());
  return files;
}

// The file's folder as kLayers names it.
std::string LayerOf(const fs::path& file) {
  return fs::relative(file.parent_path(), fs::path(MRV_SOURCE_DIR)).generic_string();
}

// unit -> the units it includes
std::map<std::string, std::set<std::string>> ReadUnitGraph() {
  const std::vector<fs::path> files = SourceFiles();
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
  ASSERT_TRUE(graph.count("Control") && graph["Control"].count("Classes")) << "the includes were not read";
  ASSERT_TRUE(graph.count("Murvane") && graph["Murvane"].count("ExtCtrls")) << "src/ was not read";
  std::string cycles;
  for (const std::string& c : Cycles(graph)) cycles += "\n  " + c;
  EXPECT_TRUE(cycles.empty()) << "units that lean on each other:" << cycles;
}

TEST(UnitGraph, EveryFolderIsALayerAndLeansOnlyOnTheOnesBelow) {
  const std::vector<fs::path> files = SourceFiles();
  std::map<std::string, std::size_t> rankOfUnit;
  std::string strays;
  for (const fs::path& f : files) {
    const auto layer = std::find(kLayers.begin(), kLayers.end(), LayerOf(f));
    if (layer == kLayers.end())
      strays += "\n  " + f.filename().string() + " in " + LayerOf(f);
    else
      rankOfUnit[UnitOf(f)] = static_cast<std::size_t>(layer - kLayers.begin());
  }
  EXPECT_TRUE(strays.empty()) << "files outside the layers' folders:" << strays;
  ASSERT_TRUE(rankOfUnit.count("SysUtils") && rankOfUnit["SysUtils"] == 0) << "the layers were not read";

  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::string upward;
  for (const fs::path& f : files) {
    if (!rankOfUnit.count(UnitOf(f))) continue;
    const std::size_t from = rankOfUnit[UnitOf(f)];
    std::ifstream in(f);
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const auto to = rankOfUnit.find(UnitOf(fs::path(m[1].str())));
      if (to != rankOfUnit.end() && to->second > from)
        upward += "\n  " + LayerOf(f) + "/" + f.filename().string() + " -> " + kLayers[to->second] + "/" + m[1].str();
    }
  }
  EXPECT_TRUE(upward.empty()) << "includes from a layer to one above it:" << upward;
}

#pragma once

// Reads the checked-in vocabulary list: tab-separated records whose first cell names the
// table they belong to; lines starting with '#' are headers.

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vocab_test {

using Record = std::vector<std::string>;

inline std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(s);
  while (std::getline(in, cell, sep)) out.push_back(cell);
  if (!s.empty() && s.back() == sep) out.emplace_back();
  return out;
}

// Records by table name, in file order, without the table-name cell.
inline const std::map<std::string, std::vector<Record>>& vocabulary_list() {
  static const auto records = [] {
    std::map<std::string, std::vector<Record>> by_table;
    std::ifstream in(WY_VOCABULARY_TSV);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      auto cells = split(line, '\t');
      std::string table = cells.front();
      cells.erase(cells.begin());
      by_table[table].push_back(std::move(cells));
    }
    return by_table;
  }();
  return records;
}

inline const std::vector<Record>& records(const std::string& table) {
  static const std::vector<Record> none;
  auto it = vocabulary_list().find(table);
  return it == vocabulary_list().end() ? none : it->second;
}

inline std::string str(std::string_view s) { return std::string(s); }

}  // namespace vocab_test

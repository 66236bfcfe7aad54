// The pack's three information documents: file names and titles.
#pragma once

#include <string_view>

struct document_record {
  std::string_view file_name;
  std::string_view title;
};

// In the Information menu's order: news, member list, distribution sites.
inline constexpr document_record pack_documents[3] = {
    {"QOR-1193.NFO", "Current QOR News & Information"},
    {"QOR-1193.MEM", "QOR Member List"},
    {"QOR-1193.SIT", "QOR Distribution Sites"},
};

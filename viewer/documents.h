// The pack's three information documents, shown framed and paged.
#pragma once

#include <string_view>

struct document_record {
  std::string_view file_name;
  std::string_view title;
};

// The pack's documents, in the Information menu's order.
inline constexpr document_record pack_documents[3] = {
    {"QOR-1193.NFO", "Current QOR News & Information"},
    {"QOR-1193.MEM", "QOR Member List"},
    {"QOR-1193.SIT", "QOR Distribution Sites"},
};

void show_news();
void show_member_list();
void show_sites();
void show_document(std::string_view file_name, std::string_view title);

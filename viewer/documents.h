// The pack's three information documents, shown framed and paged.
#pragma once

#include <string_view>

#include "pack_rules/pack_documents.h"

void show_news();
void show_member_list();
void show_sites();
void show_document(std::string_view file_name, std::string_view title);

#include "viewer/documents.h"

#include <cstring>

#include "ansi/pager.h"
#include "console/files.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "doc_footer_image.h"
#include "doc_header_image.h"
#include "viewer/attributes.h"
#include "viewer/not_found.h"
#include "viewer/saved_screen.h"

void show_news() {
  show_document("QOR-1193.NFO", "Current QOR News & Information");
}

void show_member_list() { show_document("QOR-1193.MEM", "QOR Member List"); }

void show_sites() { show_document("QOR-1193.SIT", "QOR Distribution Sites"); }

void show_document(std::string_view file_name, std::string_view title) {
  const int r = window_bottom();
  save_screen();
  text_attr = attr_cleared;
  clear_screen();
  std::memcpy(cell_buffer, doc_header_image, doc_header_image_size);
  // The footer takes the bottom three rows of the current window.
  if (r >= 3)
    std::memcpy(cell_at(1, r - 2), doc_footer_image, doc_footer_image_size);

  // Only whether it opens: the pager opens it again itself.
  if (!can_open_read(file_name)) {
    write_not_found(file_name);
    read_key();
  } else {
    text_attr = attr_cleared;
    move_cursor((80 - static_cast<int>(title.size())) / 2, r - 1);
    write_text(title);
    set_window(1, 5, 80, r - 3);
    page_file(file_name, static_cast<uint8_t>(r - 7));
    set_window(1, 1, 80, r);
  }
  restore_screen();
}

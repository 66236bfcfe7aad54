#include "pack_rules/artists.h"

const artist_record artist_table[artist_count + 1] = {
    {"Nobody", "\xFA\xFA"},   {"Amber Fox", "af"},  {"Dune Walker", "dw"},
    {"ToRQuE", "tq"},         {"Dr. Vortex", "dv"}, {"Iron Gauge", "ig"},
    {"Wrangler", "wr"},       {"JiNX", "jx"},       {"Zone 5", "z5"},
    {"Tin Moth Tango", "tt"}, {"Gecko", "gk"},
};

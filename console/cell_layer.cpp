#include "console/cell_layer.h"

void show_cell_layer(const cell_layer* layer) { console.layer = layer; }

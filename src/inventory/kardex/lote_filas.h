#pragma once
// The batched row writer moved to platform/sql, where every area reaches it; this name stays
// for code that still includes it from here.

#include "platform/sql/lote_filas.h"

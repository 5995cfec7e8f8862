#pragma once
// How the process keeps the memory it frees.

namespace provexa {

// A report or listing reads its rows whole, hundreds of thousands of small values, and frees
// them when it ends; the next one asks for the same again. By default the allocator hands the
// freed top of the heap back to the system at once and takes it back page by page, which costs
// more than the reading. Called once at start: freed memory is kept for reuse up to a bound, and
// the heap grows in larger steps.
void AjustaMemoriaDelProceso();

}  // namespace provexa

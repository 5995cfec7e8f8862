// The accounting fixture's definitions, once in this program.
#include "../budget/base_contable.cpp"

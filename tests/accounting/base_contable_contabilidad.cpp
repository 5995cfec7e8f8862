// The accounting fixture, compiled once into the accounting test program.
#include "../budget/base_contable.cpp"

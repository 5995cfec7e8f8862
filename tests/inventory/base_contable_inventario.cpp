// The accounting fixture, compiled once into the stock test program.
#include "../budget/base_contable.cpp"

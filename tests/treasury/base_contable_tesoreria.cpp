// The accounting fixture, compiled once into the treasury test program.
#include "../budget/base_contable.cpp"

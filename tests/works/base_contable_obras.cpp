// The accounting fixture, compiled once into the works test program.
#include "../budget/base_contable.cpp"

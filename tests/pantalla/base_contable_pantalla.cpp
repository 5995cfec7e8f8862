// The company and accounting databases of the windows that read the accounting database.
#include "../budget/base_contable.cpp"

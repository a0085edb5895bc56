/*
 * Provides the compiled Parameter instantiations that the header declares extern.
 */
#include "dsp4-core/Parameter/Parameter.h"

template class Parameter<bool>;
template class Parameter<int>;
template class Parameter<float>;
template class Parameter<std::string>;

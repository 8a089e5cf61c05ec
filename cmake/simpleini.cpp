// SPDX-License-Identifier: GPL-3.0-or-later
// SimpleIni's code where Debian's library is not used (cmake/third_party.cmake).
// Debian's SimpleIni.h keeps the template's member definitions behind
// SI_IMPLEMENTATION and ships them instantiated in its Linux library; here they
// are instantiated once for the narrow classes (configured as mq_simpleini
// configures them). The original header defines them anyway.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

template class CSimpleIniTempl<char, SI_NoCase<char>, SI_ConvertA<char>>;
template class CSimpleIniTempl<char, SI_Case<char>, SI_ConvertA<char>>;

#include "console/console.h"

#include "console/backend.h"

std::uint32_t con_cp949_decode(unsigned char lead, unsigned char trail)
{
	return sys_cp949_decode(lead, trail);
}

std::size_t con_cp949_encode(std::uint32_t c, unsigned char out[2])
{
	return sys_cp949_encode(c, out);
}

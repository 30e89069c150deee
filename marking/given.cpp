#include "marking/given.h"

#include <cstdint>

#include "console/files.h"

namespace {

// Open addressing, at most half full: a class of years is far fewer files.
constexpr std::size_t SLOTS = 1u << 16;

struct file_id {
	std::uint64_t id[2];
	bool used;
};

file_id seen[SLOTS];
std::size_t seen_count;
std::uint64_t key_id[2];
bool key_known;

std::size_t slot_of(const std::uint64_t id[2])
{
	std::uint64_t h = (id[0] * 0x9E3779B97F4A7C15u) ^ (id[1] * 0xC2B2AE3D27D4EB4Fu);
	return (std::size_t)(h >> 48) & (SLOTS - 1);
}

} // namespace

void given_start(const char *key)
{
	for (file_id &f : seen)
		f.used = false;
	seen_count = 0;
	key_known = sys_file_id(key, key_id);
}

given_kind given_check(const char *name)
{
	std::uint64_t id[2];
	// A name that opens no file is left out when it is read, with its reason.
	if (!sys_file_id(name, id))
		return GIVEN_ANSWERS;
	if (key_known && id[0] == key_id[0] && id[1] == key_id[1])
		return GIVEN_KEY;
	std::size_t s = slot_of(id);
	for (; seen[s].used; s = (s + 1) & (SLOTS - 1))
		if (seen[s].id[0] == id[0] && seen[s].id[1] == id[1])
			return GIVEN_AGAIN;
	// Past half full, further files are marked without the check.
	if (seen_count < SLOTS / 2) {
		seen[s] = file_id{{id[0], id[1]}, true};
		seen_count++;
	}
	return GIVEN_ANSWERS;
}

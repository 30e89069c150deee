// The rows after the examinees': how many got each question right, its
// right choice, and how many chose each choice or none. They stand apart,
// after an empty row, so that sorting the examinees' rows leaves them be.
#ifndef MARKING_SUMMARY_H
#define MARKING_SUMMARY_H

#include <cstddef>

#include "marking/key.h"
#include "marking/row.h"

// The labels' widest, for the table's first column.
std::size_t summary_label_width(std::size_t files);
void summary_start(const mark_key &key);
// Counts one marked file's answers, 0 where it ended before the question.
void summary_add(const mark_key &key, const unsigned char *answers);
void summary_write(const mark_key &key, mark_form form, const mark_columns &w);

#endif

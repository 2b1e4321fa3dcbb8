#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_error.h"
#include "platform/output_file.h"

namespace ostrivel {

// Records of a fixed size sorted in bounded memory: added in any order, kept in a block that,
// once full, is sorted and written as a run to a scratch file beside `beside`; then handed back
// in order, the runs merged a block of each at a time. Memory stays at the block and the
// merge's blocks, whatever the count. Throws FileError when the scratch file cannot be made,
// written or read.
// `Before` orders two records, the lesser first.
template <typename Record, typename Before>
class SortedRuns {
public:
    SortedRuns(std::string beside, std::string name, std::size_t budgetBytes)
        : beside_(std::move(beside)),
          name_(std::move(name)),
          capacity_(std::max<std::size_t>(budgetBytes / sizeof(Record), 64)) {}

    void add(const Record& record) {
        block_.push_back(record);
        if (block_.size() == capacity_) {
            spill();
        }
    }
    std::uint64_t size() const { return written_ + block_.size(); }

    // Ends the adding; next() then hands the records out in order.
    void sort() {
        std::sort(block_.begin(), block_.end(), Before{});
        if (runs_.empty()) {
            return;
        }
        spill();
        block_.shrink_to_fit();
        const std::size_t perRun = std::max<std::size_t>(capacity_ / runs_.size(), 16);
        for (Run& run : runs_) {
            run.room = perRun;
        }
        restart();
    }
    // Once sorted: next() hands the records out again from the first.
    void restart() {
        nextInBlock_ = 0;
        heads_.clear();
        for (std::size_t r = 0; r < runs_.size(); ++r) {
            runs_[r].next = runs_[r].begin;
            if (refill(runs_[r])) {
                pushHead(r);
            }
        }
    }
    // The next record in order; null once all are out.
    const Record* next() {
        if (runs_.empty()) {
            return nextInBlock_ < block_.size() ? &block_[nextInBlock_++] : nullptr;
        }
        if (heads_.empty()) {
            return nullptr;
        }
        std::pop_heap(heads_.begin(), heads_.end(), headAfter());
        const std::size_t r = heads_.back();
        heads_.pop_back();
        Run& run = runs_[r];
        taken_ = run.block[run.at++];
        if (run.at < run.block.size() || refill(run)) {
            pushHead(r);
        }
        return &taken_;
    }

private:
    struct Run {
        std::uint64_t begin = 0;  // its first record, counted in the file
        std::uint64_t next = 0;   // the first record not yet read
        std::uint64_t end = 0;
        std::size_t room = 0;
        std::vector<Record> block;
        std::size_t at = 0;
    };
    // Orders the heap of runs by their heads, the least on top.
    auto headAfter() const {
        return [this](std::size_t a, std::size_t b) {
            const Run& first = runs_[a];
            const Run& second = runs_[b];
            return Before{}(second.block[second.at], first.block[first.at]);
        };
    }
    void pushHead(std::size_t run) {
        heads_.push_back(run);
        std::push_heap(heads_.begin(), heads_.end(), headAfter());
    }

    void spill() {
        if (!file_) {
            file_ = CreateScratchFile(beside_, name_);
        }
        std::sort(block_.begin(), block_.end(), Before{});
        if (!SeekScratchFile(file_.get(), written_ * sizeof(Record)) ||
            std::fwrite(block_.data(), sizeof(Record), block_.size(), file_.get()) !=
                block_.size()) {
            throw FileError("Cannot write", name_, "the disk may be full");
        }
        runs_.push_back({written_, written_, written_ + block_.size(), 0, {}, 0});
        written_ += block_.size();
        block_.clear();
    }
    bool refill(Run& run) {
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(run.room, run.end - run.next));
        run.block.resize(count);
        run.at = 0;
        if (count == 0) {
            return false;
        }
        if (!SeekScratchFile(file_.get(), run.next * sizeof(Record)) ||
            std::fread(run.block.data(), sizeof(Record), count, file_.get()) != count) {
            throw FileError("Cannot read", name_, "it could not be read back");
        }
        run.next += count;
        return true;
    }

    std::string beside_;
    std::string name_;
    std::size_t capacity_;
    std::vector<Record> block_;
    std::size_t nextInBlock_ = 0;
    ScratchFile file_{nullptr, &std::fclose};
    std::uint64_t written_ = 0;
    std::vector<Run> runs_;
    std::vector<std::size_t> heads_;  // a heap of the runs with records left
    Record taken_{};
};

}  // namespace ostrivel

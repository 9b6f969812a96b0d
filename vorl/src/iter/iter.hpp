#pragma once
// Everything a transform driver needs of the lane machinery.
#include "iter/array_info.hpp"                    // ArrayInfo, unravel, lane_parts_from_ndarray
#include "iter/chunk_strided_slice/chunk.hpp"     // ChunkStridedSlice, row walks, store/load_chunk_rows
#include "iter/chunk_strided_slice/parallel.hpp"  // ParIterLaneChunks(Mut)
#include "iter/chunk_strided_slice/walk.hpp"      // ChunkWalk, fold_lane_chunks, fold_lane_chunk_pairs
#include "iter/copy_over.hpp"                     // copy_over
#include "iter/parallel.hpp"                      // par_fold_*, lane_pass, lane_pair_pass
#include "iter/pool.hpp"                          // the worker pool
#include "iter/scratch.hpp"                       // AlignedBuffer, scratch kinds, init_*_scratch
#include "iter/strided_slice.hpp"                 // StridedSlice, LaneWalk, fold_lanes, fold_lane_pairs

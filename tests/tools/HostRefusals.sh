#!/bin/sh
# The host refuses, with exit status 1, no frame written and one line naming
# the fault last on its standard error, every run that cannot show what it
# was asked for (a damaged bundle or global file table and a missing script
# among them); a damaged downloaded episode or a missing global file table it
# plays on without; --help exits 0 with the options, the script syntax and
# the two cases that play on. A frame file that cannot be written and a
# showcase script given to the game are refused before the engine starts.
#
# Usage: HostRefusals.sh HOST COOKED_LEVEL SHADER_GROUPS WORK
#   COOKED_LEVEL   a data folder cooked from the showcase level without shader groups
#   SHADER_GROUPS  the packed core shader groups (*.fxb)
set -u
host=$1
cooked=$2
shaders=$3
work=$4
scripts=$(cd "$(dirname "$0")/../data/host" && pwd)
map=world/default/default_level.isc
shader_folder=enginedata/shaders_dev/compiled/ios
failures=0

rm -rf "$work"
mkdir -p "$work"

# A data folder with shader groups of its own: only renderPCT.fx, or all of
# them with one pixel program that does not compile.
mkdir -p "$work/partial/$shader_folder" "$work/broken/$shader_folder"
cp "$cooked"/* "$work/partial/" && cp "$cooked"/* "$work/broken/" || exit 1
cp "$shaders"/renderpct.fx.fxb "$work/partial/$shader_folder/" || exit 1
cp "$shaders"/*.fxb "$work/broken/$shader_folder/" || exit 1
LC_ALL=C sed -i 's/precision mediump float;/precision mediump flobt;/' "$work/broken/$shader_folder/movie.fx.fxb"

# The cooked level's bundle cut short, as a copy or a download cut off
# would leave it: its last entries run past its end.
mkdir -p "$work/truncated"
cp "$cooked"/* "$work/truncated/" || exit 1
if [ "$(wc -c <"$work/truncated/bundle_ios.ipk")" -le 8000 ]; then
  echo "the cooked bundle is too small to be cut at 8000 bytes"; exit 1
fi
truncate -s 8000 "$work/truncated/bundle_ios.ipk" || exit 1

# A data folder without its global file table, and one whose table is cut
# to 50 bytes.
mkdir -p "$work/no_table" "$work/cut_table"
cp "$cooked"/bundle_ios.ipk "$work/no_table/" && cp "$cooked"/* "$work/cut_table/" || exit 1
truncate -s 50 "$work/cut_table/secure_fat.gf" || exit 1

# Homes whose Documents hold a bundle cut short as a download cut off would
# leave it: an episode (downloaded content), and the game's base data with a
# data folder that holds only the file table.
mkdir -p "$work/episode_home/Documents" "$work/base_home/Documents" "$work/table_only"
head -c 8000 "$cooked/bundle_ios.ipk" >"$work/episode_home/Documents/maps_ep2_ios.ipk" || exit 1
head -c 8000 "$cooked/bundle_ios.ipk" >"$work/base_home/Documents/bundle_ios.ipk" || exit 1
cp "$cooked/secure_fat.gf" "$work/table_only/" || exit 1

# expect NAME STATUS TEXT -- ARGS: runs the host with ARGS (in the home
# $home, default $work/home); its exit status must be STATUS and its last
# line on standard error must hold TEXT.
home=$work/home
expect() {
  name=$1
  status=$2
  text=$3
  shift 4
  rm -f "$work/frame.png"
  "$host" --home "$home" --out "$work/frame.png" --frames 20 "$@" >"$work/$name.out" 2>"$work/$name.err"
  got=$?
  last=$(tail -n 1 "$work/$name.err")
  if [ "$got" -ne "$status" ]; then
    echo "$name: exit status $got, expected $status"; cat "$work/$name.err"; failures=$((failures + 1)); return
  fi
  case "$last" in
    *"$text"*) ;;
    *) echo "$name: last line '$last' does not hold '$text'"; failures=$((failures + 1)); return ;;
  esac
  if [ "$status" -ne 0 ] && [ -e "$work/frame.png" ]; then
    echo "$name: a frame was written"; failures=$((failures + 1)); return
  fi
  echo "$name: ok ($last)"
}

expect missing_data 1 "zor_host: the data folder '$work/none' does not exist" -- --data "$work/none" --map "$map"
expect missing_map 1 "zor_host: cannot show the run: the map world/default/missing.isc is not in the data" -- \
  --data "$cooked" --map world/default/missing.isc
expect missing_map_of_the_game 1 "zor_host: cannot show the run: the map world/game/maps/missing.isc is not in the data" -- \
  --map world/game/maps/missing.isc
expect no_map_no_game 1 "zor_host: cannot show the run: the data holds no game configuration and no map was named" -- \
  --data "$cooked"
expect missing_shader_group 1 "zor_host: cannot show the run: shader group movie.fx ($shader_folder/movie.fx.fxb): no group file, in the data folder $work/partial" -- \
  --data "$work/partial" --map "$map"
expect shader_does_not_compile 1 "zor_host: cannot show the run: shader group movie.fx ($shader_folder/movie.fx.fxb): pixel entry PS_Movie (defines 0x0) does not compile" -- \
  --data "$work/broken" --map "$map"
expect missing_script 1 "zor_host: cannot run the script '$work/none.txt'" -- --showcase --script "$work/none.txt"

# Refused before the engine starts: nothing on the standard output (where a
# run prints its state dump) and the one closing line alone on the error
# stream.
before_start() {
  name=$1
  if [ -s "$work/$name.out" ] || [ "$(wc -l <"$work/$name.err")" -ne 1 ]; then
    echo "$name: the run started before the refusal"; cat "$work/$name.err"; failures=$((failures + 1))
  fi
}
: >"$work/plain_file"
expect out_folder_is_a_file 1 "zor_host: cannot write the last frame to '$work/plain_file/f.png': cannot make the folder '$work/plain_file'" -- \
  --showcase --out "$work/plain_file/f.png"
before_start out_folder_is_a_file
if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$work/read_only" && chmod a-w "$work/read_only"
  expect out_folder_read_only 1 "zor_host: cannot write the last frame to '$work/read_only/f.png': the folder '$work/read_only' cannot be written" -- \
    --showcase --out "$work/read_only/f.png"
  before_start out_folder_read_only
  chmod u+w "$work/read_only"
fi
expect showcase_script_on_the_game 1 "zor_host: the script '$scripts/menu_touch.txt' is written for the showcase level: run it with --showcase" -- \
  --script "$scripts/menu_touch.txt"
before_start showcase_script_on_the_game

# The damaged bundle: the reason logged once, the closing line names the
# bundle and the entry that reason names, no frame claimed written.
expect truncated_bundle 1 "zor_host: cannot show the run: the bundle bundle_ios.ipk is damaged at its entry " -- \
  --data "$work/truncated" --map "$map"
reasons=$(grep -c "bundle bundle_ios.ipk: entry .* runs past the data area" "$work/truncated_bundle.err")
entry=$(sed -n 's/.*bundle bundle_ios.ipk: entry \([^ ]*\) at .* runs past the data area.*/\1/p' "$work/truncated_bundle.err" | head -n 1)
if [ "$reasons" -ne 1 ]; then
  echo "truncated_bundle: the reason is printed $reasons times"; failures=$((failures + 1))
fi
if ! tail -n 1 "$work/truncated_bundle.err" | grep -qF "at its entry $entry, in the data folder $work/truncated"; then
  echo "truncated_bundle: the closing line does not name the entry '$entry'"; failures=$((failures + 1))
fi
if grep -q "wrote the last frame" "$work/truncated_bundle.err"; then
  echo "truncated_bundle: a frame is claimed written"; failures=$((failures + 1))
fi

# A damaged bundle of the game's data outside the data folder: the closing
# line names the folder it lies in.
home=$work/base_home
expect damaged_bundle_in_documents 1 \
  "zor_host: cannot show the run: the bundle bundle_ios.ipk is damaged at its entry " -- \
  --data "$work/table_only" --map "$map"
if ! tail -n 1 "$work/damaged_bundle_in_documents.err" | grep -qF ", in the folder $work/base_home/Documents"; then
  echo "damaged_bundle_in_documents: the closing line does not name $work/base_home/Documents"
  failures=$((failures + 1))
fi

# A global file table cut short is damage: the run fails naming it.
home=$work/home
expect cut_table 1 "zor_host: cannot show the run: the global file table secure_fat.gf is damaged, in the data folder $work/cut_table" -- \
  --data "$work/cut_table" --map "$map"

# A damaged downloaded episode is left out with its reason as the one error
# line and a warning naming it; a missing global file table is one warning,
# no error: the level is shown whole from its bundle and the run ends well.
home=$work/episode_home
expect episode_left_out 0 "zor_host: wrote the last frame" -- --data "$work/no_table" --map "$map"
home=$work/home
err=$work/episode_left_out.err
errors=$(grep -c '\[ERROR\]' "$err")
if [ "$errors" -ne 1 ] || ! grep -q '\[ERROR\] bundle maps_ep2_ios.ipk: ' "$err"; then
  echo "episode_left_out: $errors error lines, expected the episode's reason alone"; cat "$err"; failures=$((failures + 1))
fi
left_out="downloaded episode: the bundle maps_ep2_ios.ipk is damaged at its entry .*, in the folder $work/episode_home/Documents: not registered, the game goes on without it"
if [ "$(grep -c "\[WARNING\] $left_out" "$err")" -ne 1 ]; then
  echo "episode_left_out: no single warning '$left_out'"; cat "$err"; failures=$((failures + 1))
fi
if [ "$(grep -c '\[WARNING\] no global file table secure_fat.gf: files are found in the registered bundles only' "$err")" -ne 1 ]; then
  echo "episode_left_out: no single warning on the missing global file table"; cat "$err"; failures=$((failures + 1))
fi
if ! grep -q 'scene "default_level_4" world/default/default_level.isc: 24 pickable(s)' "$work/episode_left_out.out"; then
  echo "episode_left_out: the level is not shown whole"; failures=$((failures + 1))
fi

# The help: every option and the script syntax, exit 0.
if ! "$host" --help >"$work/help.txt" 2>&1; then
  echo "help: exit status not 0"; failures=$((failures + 1))
fi
for word in --frames --script --out --frames-out --frames-every --data --map --showcase --home --window \
  --hold-window --realtime --verbose --log --model --size --screen --scale --idiom --vendor --launch-remote \
  --launch-local --help "touch began X Y" "key down | up" "refreshes N" "messagebox N" \
  "Two cases play on: a data folder without secure_fat.gf" "a damaged episode"; do
  grep -qF -- "$word" "$work/help.txt" || { echo "help: '$word' is missing"; failures=$((failures + 1)); }
done

echo "$failures failure(s)"
[ "$failures" -eq 0 ]

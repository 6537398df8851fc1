#!/usr/bin/env bash
# Regenerates the seed inputs of every fuzz target under fuzz/corpus/<target>/ from vaults that
# make-vault writes. Seeds are named seed-*; other files of a corpus (crash-* regression inputs)
# are kept. Every vault is seeded, so the seeds come out the same on every run.
#
#   fuzz/make-seeds.sh [PATH-TO-make-vault]
#
# Without an argument it builds make-vault in build/seeds (no Qt needed). Needs jq.
set -euo pipefail
cd "$(dirname "$0")/.."

make_vault=${1:-}
if [[ -z "$make_vault" ]]; then
    cmake -S . -B build/seeds -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORREL_BUILD_GUI=OFF \
        -DVORREL_BUILD_TESTS=OFF >/dev/null
    cmake --build build/seeds --target make-vault >/dev/null
    make_vault=build/seeds/tools/make-vault/make-vault
fi

corpus=fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

targets=(encryption_key encryption_keys authenticate load_contents item_info base64 property_list
    web_form_fields json_array_elements opvault_profile opdata01 opvault_band opvault_attachment)
for target in "${targets[@]}"; do
    mkdir -p "$corpus/$target"
    rm -f "$corpus/$target"/seed-*
done

# vault NAME DESCRIPTION: writes the vault and prints its data/default directory.
vault() {
    local folder="$work/$1.agilekeychain"
    printf '%s' "$2" | "$make_vault" - "$folder"
    printf '%s' "$folder/data/default"
}

# --- Key files: authenticate and encryption_keys take them whole, encryption_key its entries,
# base64 their Base64 texts. Low counts, so that the fuzzers unwrap them.
key_vaults=(
    'plain|{"password":"fuzz","iterations":10,"seed":1}'
    'sl3-then-sl5|{"password":"fuzz","iterations":10,"seed":2,"keys":[{"level":"SL3"},{"level":"SL5"}]}'
    'line-breaks|{"password":"fuzz","iterations":10,"seed":3,"keys":[{"lineBreaks":true,"trailingNul":false}]}'
    'damaged-validation|{"password":"fuzz","iterations":10,"seed":4,"keys":[{"damagedValidation":true}]}'
    'other-password|{"password":"not-fuzz","iterations":10,"seed":5}'
    'fractional-count|{"password":"fuzz","seed":6,"keys":[{"iterations":10.5}]}'
    'null-members|{"password":"fuzz","iterations":10,"seed":7,"SL3":null,"keys":[{"members":{"identifier":null,"level":7}}]}'
    'no-iterations|{"password":"fuzz","iterations":10,"seed":8,"keys":[{"omit":["iterations"]},{"level":"SL3"}]}'
    'no-sl5|{"password":"fuzz","iterations":10,"seed":9,"omit":["SL5"]}'
    'empty-list|{"password":"fuzz","iterations":10,"keyFileRaw":"{\"SL5\":\"A\",\"list\":[]}"}'
)
for entry in "${key_vaults[@]}"; do
    name=${entry%%|*}
    main=$(vault "key-$name" "${entry#*|}")
    for target in authenticate encryption_keys; do
        cp "$main/encryptionKeys.js" "$corpus/$target/seed-$name.js"
    done
    index=0
    while IFS= read -r element; do
        printf '%s' "$element" >"$corpus/encryption_key/seed-$name-$index.json"
        index=$((index + 1))
    done < <(jq -c '.list[]? // empty' "$main/encryptionKeys.js")
done
main=$(vault key-for-base64 '{"password":"fuzz","iterations":10,"seed":10,"keys":[{"lineBreaks":true}]}')
jq -j '.list[0].data' "$main/encryptionKeys.js" >"$corpus/base64/seed-key-data-lines"
jq -j '.list[0].validation' "$main/encryptionKeys.js" >"$corpus/base64/seed-key-validation"

# --- The item index.
main=$(vault contents '{"password":"fuzz","iterations":1,"seed":11,
  "items":[{"title":"Login","location":"https:\/\/example.com"},
           {"type":"securenotes.SecureNote","title":"N\u00f6te"},
           {"identifier":"../escape","noFile":true}],
  "extraRows":[["short","row"],[1,2,3,4],[null,"t","x",""],"text",{"a":1},[],
               ["ID","type","title","location","more",[1,[2]]],["","t","empty identifier",""],
               ["a\/b","t","slash",""],["..","t","dots",""]]}')
cp "$main/contents.js" "$corpus/load_contents/seed-rows.js"
printf '[]' >"$corpus/load_contents/seed-empty.js"
printf '{"not":"an array"}' >"$corpus/load_contents/seed-object.js"
# The parser's two ways, row by row and whole, over the same texts and a few shapes more.
cp "$corpus"/load_contents/seed-* "$corpus/json_array_elements/"
printf '[{"a":1,"a":2,"b":[[],{}]},[[[["deep"]]]],-0,1e5,"\\u00e9",true,null]' \
    >"$corpus/json_array_elements/seed-shapes.js"
printf '\xef\xbb\xbf[["bom"]]' >"$corpus/json_array_elements/seed-bom.js"
printf '[1,2] [3]' >"$corpus/json_array_elements/seed-trailing.js"

# --- Item files, all of one vault key: the description's password, count and seed are those the
# item_info target unlocks at start-up.
main=$(vault items '{"password":"fuzz","iterations":10,"seed":6,"items":[
  {"identifier":"WEBFORM","title":"Login","location":"https:\/\/example.com","payload":
     {"fields":[{"name":"username","value":"ann","designation":"username","type":"T"},
                {"name":"password","value":"p\u00e4ss","designation":"password","type":"P"}],
      "htmlForm":{"htmlMethod":"post"}}},
  {"identifier":"NOTE","type":"securenotes.SecureNote","title":"Note","payload":{"notesPlain":"hello"}},
  {"identifier":"LINES","payload":{"fields":[]},"lineBreaks":true,"trailingNul":false},
  {"identifier":"ARRAY","payloadRaw":"[1,2]"},
  {"identifier":"NOTJSON","payloadRaw":"{\"fields\":"},
  {"identifier":"DECRYPTED","payload":{},"members":{"decrypted":"replaced","extra":[null,1.5]}},
  {"identifier":"SHORT","encryptedRaw":"U2FsdGVkX18="},
  {"identifier":"NUMBER","encryptedRaw":42},
  {"identifier":"NOENCRYPTED","fileRaw":"{\"uuid\":\"NOENCRYPTED\"}"}]}')
for file in "$main"/*.1password; do
    name=$(basename "$file" .1password)
    cp "$file" "$corpus/item_info/seed-$(tr 'A-Z' 'a-z' <<<"$name").1password"
done
jq -j '.encrypted' "$main/WEBFORM.1password" >"$corpus/base64/seed-item-encrypted"
jq -j '.encrypted' "$main/LINES.1password" >"$corpus/base64/seed-item-encrypted-lines"
printf 'QUJD\r\nREVG=junk after padding' >"$corpus/base64/seed-padding"

# --- Decrypted payloads, as the unsupported-item pane renders them.
payloads=(
    'note|{"notesPlain":"line one\nline two","sections":[]}'
    'webform|{"fields":[{"name":"username","value":"ann","designation":"username","type":"T"},{"name":"password","value":"p\u00e4ss \"quoted\"","designation":"password","type":"P"}],"htmlForm":{"htmlAction":"https:\/\/example.com\/login","htmlMethod":"post"}}'
    'scalars|{"":"","int":-9223372036854775808,"uint":18446744073709551615,"float":1e300,"tiny":5e-324,"true":true,"false":false,"null":null,"control":"\u0001\u007f\t"}'
    'fragment|"just a string"'
)
for entry in "${payloads[@]}"; do
    printf '%s' "${entry#*|}" >"$corpus/property_list/seed-${entry%%|*}.json"
done
# Login payloads as the login pane reads them.
logins=(
    'named|{"fields":[{"name":"username","value":"ann","designation":"username","type":"T"},{"name":"password","value":"secret","designation":"password","type":"P"}],"URLs":[{"label":"","url":"https:\/\/example.com\/"}]}'
    'designated|{"fields":[{"name":"Email","value":"ann@example.com","designation":"username"},{"name":"Passwd","value":"s\u00e9cret","designation":"password"},{"name":"remember","value":"\u2713","type":"C"}],"URLs":[{"url":"ftp:\/\/example.com"},{"url":"https:\/\/second.example"}]}'
    'odd-types|{"fields":[null,1,{"name":7,"value":"x"},{"name":"username","value":["ann"]},{"designation":"password","value":"no name"}],"URLs":{"url":"not an array"}}'
    'empty-urls|{"fields":[],"URLs":[]}'
    'no-url|{"URLs":[{"label":"only a label"},{"url":"https:\/\/ignored.example"}]}'
)
for entry in "${logins[@]}"; do
    printf '%s' "${entry#*|}" >"$corpus/web_form_fields/seed-${entry%%|*}.json"
done

# Deeper than the renderer prints.
{
    printf '{"deep":'
    printf '[{"level":%d,"next":' {1..60}
    printf '[]'
    printf '}]%.0s' {1..60}
    printf '}'
} >"$corpus/property_list/seed-nesting.json"

# --- OPVault folders.
# opvault NAME DESCRIPTION: writes the OPVault folder and prints its profile folder.
opvault() {
    local folder="$work/$1.opvault"
    printf '%s' "$2" | "$make_vault" --format opvault - "$folder"
    printf '%s' "$folder/default"
}

# Profiles: opvault_profile unlocks those with the fuzz password; opdata01 takes their key blobs
# (a leading 0: as they are).
profiles=(
    'plain|{"password":"fuzz","iterations":10,"seed":1}'
    'hint|{"password":"fuzz","iterations":10,"seed":2,"passwordHint":"a hint \u00e9"}'
    'null-hint|{"password":"fuzz","iterations":10,"seed":3,"passwordHint":null}'
    'other-password|{"password":"not-fuzz","iterations":10,"seed":4}'
    'damaged-master|{"password":"fuzz","iterations":10,"seed":5,"damage":["masterKey"]}'
    'damaged-overview|{"password":"fuzz","iterations":10,"seed":6,"damage":["overviewKey"]}'
    'huge-count|{"password":"fuzz","iterations":10,"seed":7,"profile":{"iterations":1099511627776}}'
    'text-count|{"password":"fuzz","iterations":10,"seed":8,"profile":{"iterations":"10"}}'
)
for entry in "${profiles[@]}"; do
    name=${entry%%|*}
    main=$(opvault "profile-$name" "${entry#*|}")
    cp "$main/profile.js" "$corpus/opvault_profile/seed-$name.js"
done
main=$(opvault profile-blobs '{"password":"fuzz","iterations":10,"seed":9}')
json=$(sed -e 's/^var profile=//' -e 's/;$//' "$main/profile.js")
for member in masterKey overviewKey; do
    { printf '\0'; jq -j ".$member" <<<"$json" | base64 -d; } >"$corpus/opdata01/seed-$member"
done
printf '\1opdata01\5\0\0\0\0\0\0\0%s' "$(printf 'x%.0s' {1..80})" >"$corpus/opdata01/seed-with-mac"
printf '\0opdata01' >"$corpus/opdata01/seed-short"

# Band files, all under the keys of the vault the opvault_band target unlocks at start-up (the
# same password, count, seed and first item).
main=$(opvault band '{"password":"fuzz","iterations":1,"seed":26,"items":[
  {"type":"system.folder.Regular","identifier":"F0000000000000000000000000000001","title":"Folder"},
  {"identifier":"0A000000000000000000000000000001","title":"Login","location":"https:\/\/example.com",
   "folder":"F0000000000000000000000000000001","tags":["t"],"fave":3,
   "payload":{"fields":[{"name":"username","value":"ann","designation":"username"}],
              "passwordHistory":[{"value":"old","time":1400000000}]}},
  {"identifier":"0B000000000000000000000000000001","type":"securenotes.SecureNote","title":"Note",
   "trashed":true,"payload":{"notesPlain":"hello"}},
  {"identifier":"0C000000000000000000000000000001","category":"099"},
  {"identifier":"0D000000000000000000000000000001","category":"777","damage":["d"]},
  {"identifier":"0E000000000000000000000000000001","damage":["k"]},
  {"identifier":"0F000000000000000000000000000001","damage":["hmac"]}]}')
cp "$main/band_0.js" "$corpus/opvault_band/seed-items.js"
printf 'ld({});' >"$corpus/opvault_band/seed-empty.js"
printf 'ld({"0A000000000000000000000000000001":{"category":"001","o":"","k":"","d":"","hmac":""}});' \
    >"$corpus/opvault_band/seed-empty-blobs.js"

# Attachment files of the item the opvault_attachment target lists at start-up.
attachments=(
    'plain|{"identifier":"E0000000000000000000000000000001","name":"file.txt","contents":"contents"}'
    'empty|{"identifier":"E0000000000000000000000000000001","name":"empty"}'
    'damaged-contents|{"identifier":"E0000000000000000000000000000001","damage":["contents"]}'
    'damaged-overview|{"identifier":"E0000000000000000000000000000001","damage":["overview"]}'
    'other-item|{"identifier":"E0000000000000000000000000000001","metadata":{"itemUUID":"B"}}'
)
for entry in "${attachments[@]}"; do
    name=${entry%%|*}
    main=$(opvault "attachment-$name" '{"password":"fuzz","iterations":1,"seed":27,"items":[
      {"identifier":"A0000000000000000000000000000001","attachments":['"${entry#*|}"']}]}')
    cp "$main"/*.attachment "$corpus/opvault_attachment/seed-$name.attachment"
done

for target in "${targets[@]}"; do
    echo "$target: $(ls "$corpus/$target" | wc -l) files"
done

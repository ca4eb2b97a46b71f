# Writes the seed requests of the property server's fuzz target into userver/.
import cbor2, os
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "userver")
seeds = {
    "ping": {"function": "$ping", "seqnb": 0},
    "get_all": {"function": "GetPropAll", "seqnb": 1},
    "get": {"function": "GetProp", "name": "region_id", "seqnb": 2},
    "put": {"function": "PutProp", "name": "z5", "value": "0", "seqnb": 3},
    "put_double": {"function": "PutProp", "name": "gain", "value": "1e5", "seqnb": 4},
    "subscribe": {"function": "$subscribe", "service": "none", "client": 4000, "seqnb": 5},
    "unsubscribe": {"function": "$unsubscribe", "client": 4000, "seqnb": 6},
    "unknown_function": {"function": "Nope", "seqnb": 7},
    "no_function": {"seqnb": 8},
    "function_not_text": {"function": 5, "seqnb": 9},
    "get_unknown": {"function": "GetProp", "name": "nope", "seqnb": 10},
    "put_not_a_number": {"function": "PutProp", "name": "z5", "value": "x", "seqnb": 11},
    "put_out_of_range": {"function": "PutProp", "name": "region_id", "value": "70000", "seqnb": 12},
    "put_text": {"function": "PutProp", "name": "label", "value": "hello", "seqnb": "text"},
    "put_no_value": {"function": "PutProp", "name": "gain"},
    "subscribe_bad_client": {"function": "$subscribe", "service": "none", "client": 70000, "seqnb": 13},
    "unsubscribe_no_client": {"function": "$unsubscribe", "seqnb": 14},
}
for name, request in seeds.items():
    request = dict(sorted(request.items(), key=lambda kv: kv[0].encode()))
    with open(os.path.join(here, name), "wb") as f:
        f.write(cbor2.dumps(request))

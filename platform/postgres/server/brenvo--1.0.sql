-- Oracle's built-in functions and DATE arithmetic as the Brenvo driver renders them
-- (brenvo.<name>), on the C++ bodies of the module. An Oracle DATE is a timestamp(0);
-- a number is numeric; '' is NULL.
\echo Use "CREATE EXTENSION brenvo" to load this file. \quit

CREATE TABLE brenvo.dual (dummy varchar(1));
INSERT INTO brenvo.dual VALUES ('X');
GRANT SELECT ON brenvo.dual TO PUBLIC;

-- The session-private tables (GLOBAL TEMPORARY in Oracle): every session creates its own
-- from this text when it opens.
CREATE TABLE brenvo.session_table (name text PRIMARY KEY, ddl text NOT NULL);
SELECT pg_catalog.pg_extension_config_dump('brenvo.session_table', '');
GRANT SELECT ON brenvo.session_table TO PUBLIC;

-- clock and user of the session
CREATE FUNCTION brenvo.sysdate() RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_sysdate' LANGUAGE C STABLE;
CREATE FUNCTION brenvo.set_sysdate(timestamp) RETURNS void AS 'MODULE_PATHNAME', 'brenvo_set_sysdate' LANGUAGE C VOLATILE;
CREATE FUNCTION brenvo."user"() RETURNS text AS 'MODULE_PATHNAME', 'brenvo_user' LANGUAGE C STABLE;
CREATE FUNCTION brenvo.uid() RETURNS bigint AS 'MODULE_PATHNAME', 'brenvo_uid' LANGUAGE C STABLE;
CREATE FUNCTION brenvo.set_user(text, bigint) RETURNS void AS 'MODULE_PATHNAME', 'brenvo_set_user' LANGUAGE C VOLATILE;

-- operands of ||
CREATE FUNCTION brenvo.txt(timestamp) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_txt_date' LANGUAGE C IMMUTABLE;
CREATE FUNCTION brenvo.txt(numeric) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_txt_number' LANGUAGE C IMMUTABLE;
CREATE FUNCTION brenvo.txt(text) RETURNS text AS 'SELECT coalesce($1, '''')' LANGUAGE sql IMMUTABLE;

-- conversions
CREATE FUNCTION brenvo.to_char(timestamp) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_to_char_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_char(timestamp, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_to_char_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_char(numeric) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_to_char_number' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_char(numeric, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_to_char_number' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_char(text) RETURNS text AS 'SELECT $1' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_date(text) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_to_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_date(text, text) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_to_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_date(timestamp) RETURNS timestamp AS 'SELECT $1' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_date(timestamp, text) RETURNS timestamp AS 'SELECT $1' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_number(text) RETURNS numeric AS 'MODULE_PATHNAME', 'brenvo_to_number' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_number(text, text) RETURNS numeric AS 'MODULE_PATHNAME', 'brenvo_to_number' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_number(numeric) RETURNS numeric AS 'SELECT $1' LANGUAGE sql IMMUTABLE STRICT;

-- dates
CREATE FUNCTION brenvo.trunc(timestamp) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_trunc_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trunc(timestamp, text) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_trunc_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trunc(numeric) RETURNS numeric AS 'SELECT pg_catalog.trunc($1)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trunc(numeric, integer) RETURNS numeric AS 'SELECT pg_catalog.trunc($1, $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.round(timestamp) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_round_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.round(timestamp, text) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_round_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.round(numeric) RETURNS numeric AS 'SELECT pg_catalog.round($1)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.round(numeric, integer) RETURNS numeric AS 'SELECT pg_catalog.round($1, $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.add_months(timestamp, numeric) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_add_months' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.last_day(timestamp) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_last_day' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.months_between(timestamp, timestamp) RETURNS numeric AS 'MODULE_PATHNAME', 'brenvo_months_between' LANGUAGE C IMMUTABLE STRICT;

-- DATE arithmetic in days: DATA + 1, DATA - 0.5, FIM - INICIO
CREATE FUNCTION brenvo.date_plus(timestamp, numeric) RETURNS timestamp
  AS 'SELECT $1 OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day'')' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_plus(numeric, timestamp) RETURNS timestamp
  AS 'SELECT $2 OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_minus(timestamp, numeric) RETURNS timestamp
  AS 'SELECT $1 OPERATOR(pg_catalog.-) ($2 OPERATOR(pg_catalog.*) interval ''1 day'')' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_diff(timestamp, timestamp) RETURNS numeric
  AS 'SELECT pg_catalog.date_part(''epoch'', $1 OPERATOR(pg_catalog.-) $2)::numeric OPERATOR(pg_catalog./) 86400'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_plus);
CREATE OPERATOR brenvo.+ (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.date_plus);
CREATE OPERATOR brenvo.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_minus);
CREATE OPERATOR brenvo.- (LEFTARG = timestamp, RIGHTARG = timestamp, FUNCTION = brenvo.date_diff);

-- text by character, '' as NULL
CREATE FUNCTION brenvo.substr(text, numeric) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_substr' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.substr(text, numeric, numeric) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_substr' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.substr(numeric, numeric) RETURNS text AS 'SELECT brenvo.substr(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.substr(numeric, numeric, numeric) RETURNS text AS 'SELECT brenvo.substr(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(text, text) RETURNS bigint AS 'MODULE_PATHNAME', 'brenvo_instr' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(text, text, numeric) RETURNS bigint AS 'MODULE_PATHNAME', 'brenvo_instr' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(text, text, numeric, numeric) RETURNS bigint AS 'MODULE_PATHNAME', 'brenvo_instr' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lpad(text, numeric) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_lpad' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lpad(text, numeric, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_lpad' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lpad(numeric, numeric) RETURNS text AS 'SELECT brenvo.lpad(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lpad(numeric, numeric, text) RETURNS text AS 'SELECT brenvo.lpad(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rpad(text, numeric) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_rpad' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rpad(text, numeric, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_rpad' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rpad(numeric, numeric) RETURNS text AS 'SELECT brenvo.rpad(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rpad(numeric, numeric, text) RETURNS text AS 'SELECT brenvo.rpad(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trim(text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_trim' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.ltrim(text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_ltrim' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.ltrim(text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_ltrim' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rtrim(text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_rtrim' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rtrim(text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_rtrim' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.length(text) RETURNS bigint AS 'MODULE_PATHNAME', 'brenvo_length' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.length(numeric) RETURNS bigint AS 'SELECT brenvo.length(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.replace(text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_replace' LANGUAGE C IMMUTABLE;
CREATE FUNCTION brenvo.replace(text, text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_replace' LANGUAGE C IMMUTABLE;
CREATE FUNCTION brenvo.initcap(text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_initcap' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.translate(text, text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_translate' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.mod(numeric, numeric) RETURNS numeric
  AS 'SELECT CASE WHEN $2 OPERATOR(pg_catalog.=) 0 THEN $1 ELSE pg_catalog.mod($1, $2) END' LANGUAGE sql IMMUTABLE STRICT;
